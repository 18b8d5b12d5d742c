/*
 * Checks BaseBottomSheet inside a ModalHost shown in a 420 by 500 window. The first test checks
 * that the title, subtitle and body are found under their widget names, and that a sheet whose
 * body is taller than the window keeps its top at least kTopGap below the host's top while its
 * bottom sits on the host's bottom. The second test checks that the vertical bar of the sheet's
 * scroller is mapped only when the body overflows. Each test applies the light theme first, pushes
 * the sheet as ModalKind::sheet and waits for it to be up before reading any allocation.
 */
#include "app/widgets/base_bottom_sheet.h"

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/scrollbar.h>
#include <gtkmm/scrolledwindow.h>

#include "app/widgets/theme_host.h"
#include "platform/ui/modal_host.h"
#include "platform/ui/widget_finder.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle {
namespace {

class BaseBottomSheetTest : public testkit::ScreenTest {};

TEST_F(BaseBottomSheetTest, ShowsTitleSubtitleAndBodyAndStaysBelowTheTopGap) {
  ThemeHost::instance().apply(AppTheme::lightTheme());
  ModalHost host;
  host.setContent(*Gtk::manage(new Gtk::Label("account")));
  showInWindow(host, 420, 500);

  // A body taller than the window: the sheet scrolls instead of climbing.
  auto* body = Gtk::manage(new Gtk::Box());
  body->set_name("sheet_body");
  // A height request of 900 with a natural width (-1) is far above the window's 500, so the sheet
  // cannot grow to hold its body.
  body->set_size_request(-1, 900);
  auto* sheet = Gtk::manage(
      new BaseBottomSheet(0, *body, "Update Balance", "Enter the current total outstanding balance."));
  host.push(ModalKind::sheet, *sheet, nullptr);
  ASSERT_TRUE(testkit::waitUntilSheetIsUp(*sheet, host));

  EXPECT_EQ("Update Balance", WidgetFinder::labelText(*sheet, "sheet_title"));
  EXPECT_EQ("Enter the current total outstanding balance.", WidgetFinder::labelText(*sheet, "sheet_subtitle"));
  EXPECT_NE(nullptr, WidgetFinder::findByName(*sheet, "sheet_body"));
  int x = 0, y = 0;
  // translate_coordinates gives the sheet's top-left corner in host coordinates, and it fails when
  // the two widgets share no realized ancestor, hence the ASSERT.
  ASSERT_TRUE(sheet->translate_coordinates(host, 0, 0, x, y));
  EXPECT_GE(y, BaseBottomSheet::kTopGap);
  // Top plus height equal to the host's height puts the sheet's bottom on the host's bottom edge,
  // even though its top is held back by the gap.
  EXPECT_EQ(host.get_allocated_height(), y + sheet->get_allocated_height());
}

// A sheet taller than the window shows that it scrolls: its scroll bar stays
// drawn beside the content, not only while the pointer moves over it; a
// sheet that fits shows none.
TEST_F(BaseBottomSheetTest, ATallSheetShowsItsScrollBarBesideTheContent) {
  ThemeHost::instance().apply(AppTheme::lightTheme());
  ModalHost host;
  host.setContent(*Gtk::manage(new Gtk::Label("account")));
  showInWindow(host, 420, 500);
  // A body of 900 overflows the 500-high window and a body of 40 fits, giving one case for each
  // branch below. Each pass closes its route and pumps, so the next sheet starts alone on the
  // host.
  for (const int bodyHeight : {900, 40}) {
    auto* body = Gtk::manage(new Gtk::Box());
    body->set_name("sheet_body");
    body->set_size_request(-1, bodyHeight);
    auto* sheet = Gtk::manage(new BaseBottomSheet(0, *body, "Edit Transaction", ""));
    const auto route = host.push(ModalKind::sheet, *sheet, nullptr);
    ASSERT_TRUE(testkit::waitUntilSheetIsUp(*sheet, host));
    auto& scroller = dynamic_cast<Gtk::ScrolledWindow&>(WidgetFinder::requireByName(*sheet, "sheet_scroller"));
    Gtk::Widget& bar = *scroller.get_vscrollbar();
    // Waiting one frame lets the scroller settle whether its bar is needed before get_mapped is
    // read.
    ASSERT_TRUE(testkit::waitForNextFrame(*sheet));
    // The threshold of 100 only separates the two heights in the loop.
    if (bodyHeight < 100) {
      EXPECT_FALSE(bar.get_mapped()) << "a sheet that fits shows no scroll bar";
    } else {
      ASSERT_TRUE(bar.get_mapped()) << "a tall sheet shows its scroll bar";
      int barLeft = 0, barTop = 0, bodyLeft = 0, bodyTop = 0;
      ASSERT_TRUE(bar.translate_coordinates(scroller, 0, 0, barLeft, barTop));
      ASSERT_TRUE(scroller.get_child()->translate_coordinates(scroller, 0, 0, bodyLeft, bodyTop));
      EXPECT_GT(bar.get_allocated_width(), 0);
      EXPECT_LE(bodyLeft + scroller.get_child()->get_allocated_width(), barLeft)
          << "the bar takes its own room instead of appearing over the content on hover";
    }
    host.close(route);
    ASSERT_TRUE(testkit::pumpPending());
  }
}

}  // namespace
}  // namespace vandrelle
