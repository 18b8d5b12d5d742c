/*
 * Checks that a SnackBarHost, set as the topmost layer of a ModalHost, paints a floating bar in
 * the palette colour of its tone and stays the last overlay child while a spinner shows. Both
 * tests build the same stack: they apply a theme, set a page label as the content, set the snack
 * bar host as the topmost layer, and show the stack in the test window.
 */
#include <gtkmm/label.h>

#include "app/widgets/theme_host.h"
#include "platform/ui/modal_host.h"
#include "platform/ui/snack_bar_host.h"
#include "platform/ui/widget_finder.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle {
namespace {

class SnackBarColoursTest : public testkit::ScreenTest {};

struct ToneCase {
  SnackBarTone tone;
  // A pointer to a member of AppThemeColors, so one loop can check each tone against a different
  // field of the dark palette.
  Color AppThemeColors::*fill;
};

TEST_F(SnackBarColoursTest, FloatingSnackBarsTakeTheColourOfTheirOutcome) {
  ThemeHost::instance().apply(AppTheme::darkTheme());
  ModalHost host;
  SnackBarHost snackBars;
  host.setContent(*Gtk::manage(new Gtk::Label("page")));
  host.setTopmost(snackBars);
  showInWindow(host);
  const ToneCase cases[] = {{SnackBarTone::done, &AppThemeColors::primary},
                            {SnackBarTone::nothingToDo, &AppThemeColors::secondary},
                            {SnackBarTone::failed, &AppThemeColors::danger}};
  for (const auto& c : cases) {
    snackBars.show({"Export failed: disk full", SnackBarStyle::floating, c.tone});
    auto& bar = WidgetFinder::requireByName(snackBars, "snack_bar");
    const auto fill = bar.get_style_context()->get_background_color();
    const Color expected = AppThemeColors::dark().*c.fill;
    // GTK gives 16-bit channels, and shifting right by 8 brings them to Color's 0–255 range, so
    // 0xFFFF becomes 255. The tone is printed on failure to tell the cases apart.
    EXPECT_EQ(expected.red, fill.get_red_u() >> 8) << static_cast<int>(c.tone);
    EXPECT_EQ(expected.green, fill.get_green_u() >> 8) << static_cast<int>(c.tone);
    EXPECT_EQ(expected.blue, fill.get_blue_u() >> 8) << static_cast<int>(c.tone);
    EXPECT_NE(nullptr, WidgetFinder::findLabelWithText(snackBars, "Export failed: disk full"));
    snackBars.dismissCurrent();
  }
}

TEST_F(SnackBarColoursTest, SnackBarsStayAboveModalRoutes) {
  ThemeHost::instance().apply(AppTheme::lightTheme());
  ModalHost host;
  SnackBarHost snackBars;
  host.setContent(*Gtk::manage(new Gtk::Label("page")));
  host.setTopmost(snackBars);
  showInWindow(host);
  host.showSpinner();
  snackBars.show({"Error saving holding: offline"});
  // The child order below only means something once the bar is revealed, so the test stops here if
  // the reveal never ends.
  ASSERT_TRUE(testkit::pumpUntil([&] { return snackBars.get_child_revealed(); }));
  // The last overlay child is drawn on top.
  auto children = host.get_children();
  EXPECT_EQ(&snackBars, children.back());
}

}  // namespace
}  // namespace vandrelle
