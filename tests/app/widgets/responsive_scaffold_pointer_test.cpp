#include "app/widgets/responsive_scaffold.h"

#include <atk/atk.h>
#include <gtkmm/label.h>

#include "app/widgets/theme_host.h"
#include "platform/ui/widget_finder.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle {
namespace {

class ResponsiveScaffoldPointerTest : public testkit::ScreenTest {};

bool readAsChecked(Gtk::Widget& item) {
  AtkStateSet* states = atk_object_ref_state_set(item.get_accessible()->gobj());
  const bool checked = atk_state_set_contains_state(states, ATK_STATE_CHECKED);
  g_object_unref(states);
  return checked;
}

TEST_F(ResponsiveScaffoldPointerTest, AssistiveToolsReadTheSelectedItemAsCheckedWhateverIsPressed) {
  ThemeHost::instance().apply(AppTheme::lightTheme());
  std::vector<int> selected;
  ResponsiveScaffold scaffold(*Gtk::manage(new Gtk::Label("body")), 0, [&](int i) { selected.push_back(i); },
                              {{0xE88A, "Home"}, {0xE6E1, "Net Worth"}, {0xE5D3, "More"}});
  showInWindow(scaffold);
  auto& home = WidgetFinder::requireByName(scaffold, "nav_item_0");
  auto& more = WidgetFinder::requireByName(scaffold, "nav_item_2");
  ASSERT_TRUE(testkit::waitUntilOnScreen(more));
  EXPECT_TRUE(readAsChecked(home));
  EXPECT_FALSE(readAsChecked(more));

  testkit::clickWithPointer(more, more.get_allocated_width() / 2, more.get_allocated_height() / 2);
  ASSERT_TRUE(testkit::pumpUntil([&] { return !selected.empty(); }));
  EXPECT_EQ(std::vector<int>{2}, selected);
  EXPECT_TRUE(readAsChecked(home)) << "the owner has not moved the selection yet";
  EXPECT_FALSE(readAsChecked(more));

  scaffold.setSelectedIndex(2);
  EXPECT_FALSE(readAsChecked(home));
  EXPECT_TRUE(readAsChecked(more));
  EXPECT_EQ(std::vector<int>{2}, selected) << "setting the selection is no press";
  testkit::clickWithPointer(more, more.get_allocated_width() / 2, more.get_allocated_height() / 2);
  ASSERT_TRUE(testkit::pumpUntil([&] { return selected.size() == 2; }));
  EXPECT_TRUE(readAsChecked(more)) << "pressing the selected item keeps it on";
}

}  // namespace
}  // namespace vandrelle
