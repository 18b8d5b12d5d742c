#include "app/widgets/base_bottom_sheet.h"

#include <gtkmm/box.h>
#include <gtkmm/label.h>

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
  body->set_size_request(-1, 900);
  auto* sheet = Gtk::manage(
      new BaseBottomSheet(0, *body, "Update Balance", "Enter the current total outstanding balance."));
  host.push(ModalKind::sheet, *sheet, nullptr);
  ASSERT_TRUE(testkit::waitUntilSheetIsUp(*sheet, host));

  EXPECT_EQ("Update Balance", WidgetFinder::labelText(*sheet, "sheet_title"));
  EXPECT_EQ("Enter the current total outstanding balance.", WidgetFinder::labelText(*sheet, "sheet_subtitle"));
  EXPECT_NE(nullptr, WidgetFinder::findByName(*sheet, "sheet_body"));
  int x = 0, y = 0;
  ASSERT_TRUE(sheet->translate_coordinates(host, 0, 0, x, y));
  EXPECT_GE(y, BaseBottomSheet::kTopGap);
  EXPECT_EQ(host.get_allocated_height(), y + sheet->get_allocated_height());
}

}  // namespace
}  // namespace vandrelle
