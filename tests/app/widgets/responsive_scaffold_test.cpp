/*
 * Checks the scaffold's selection contract with synthetic clicks. A click reports the item's index
 * to the handler while the "selected" style class stays where it was. Only setSelectedIndex moves
 * that class. The bar must also be at least its stated height.
 */
#include "app/widgets/responsive_scaffold.h"

#include <gtkmm/label.h>

#include "app/widgets/theme_host.h"
#include "platform/ui/widget_finder.h"
#include "tests/support/screen_test.h"

namespace vandrelle {
namespace {

class ResponsiveScaffoldTest : public testkit::ScreenTest {};

TEST_F(ResponsiveScaffoldTest, SelectingAnItemCallsTheHandlerWithItsNumber) {
  ThemeHost::instance().apply(AppTheme::lightTheme());
  std::vector<int> selected;
  ResponsiveScaffold scaffold(*Gtk::manage(new Gtk::Label("body")), 0, [&](int i) { selected.push_back(i); },
                              {{0xE88A, "Home"}, {0xE6E1, "Net Worth"}, {0xE5D3, "More"}});
  showInWindow(scaffold);
  // The click is delivered synchronously, so the handler has already run when the next line checks
  // it.
  WidgetFinder::click(WidgetFinder::requireByName(scaffold, "nav_item_2"));
  EXPECT_EQ(std::vector<int>{2}, selected);
  EXPECT_NE(nullptr, WidgetFinder::findLabelWithText(scaffold, "Net Worth"));
  // The press did not move the selection, so item 0 still carries the class until the owner sets
  // it.
  EXPECT_TRUE(WidgetFinder::requireByName(scaffold, "nav_item_0").get_style_context()->has_class("selected"));
  scaffold.setSelectedIndex(2);
  EXPECT_FALSE(WidgetFinder::requireByName(scaffold, "nav_item_0").get_style_context()->has_class("selected"));
  EXPECT_TRUE(WidgetFinder::requireByName(scaffold, "nav_item_2").get_style_context()->has_class("selected"));
  // The allocated height may exceed kBarHeight but never fall below it.
  EXPECT_GE(WidgetFinder::requireByName(scaffold, "navigation_bar").get_allocated_height(),
            ResponsiveScaffold::kBarHeight);
}

}  // namespace
}  // namespace vandrelle
