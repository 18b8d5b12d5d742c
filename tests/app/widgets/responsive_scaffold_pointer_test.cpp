/*
 * Tests ResponsiveScaffold's navigation bar with real pointer and key input rather than synthetic
 * activation. The first test reads the items' accessible checked state: a press only reports the
 * index to the owner's handler, and the checked item changes only when setSelectedIndex is called.
 * The second compares on-screen grabs of each item before and after a key press that follows a
 * click. It checks that the keyboard focus ring appears on the clicked item alone.
 */
#include "app/widgets/responsive_scaffold.h"

#include <atk/atk.h>
#include <gdk/gdkkeysyms.h>
#include <gtkmm/label.h>

#include <cstring>

#include "app/widgets/theme_host.h"
#include "platform/ui/widget_finder.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/real_input.h"
#include "tests/support/screen_test.h"

namespace vandrelle {
namespace {

class ResponsiveScaffoldPointerTest : public testkit::ScreenTest {};

// atk_object_ref_state_set returns a new reference that must be released, so the answer is copied
// out before the unref.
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

  // The pointer goes to the item's centre, in the item's own coordinates.
  testkit::clickWithPointer(more, more.get_allocated_width() / 2, more.get_allocated_height() / 2);
  ASSERT_TRUE(testkit::pumpUntil([&] { return !selected.empty(); }));
  EXPECT_EQ(std::vector<int>{2}, selected);
  // The handler only records the index, so the scaffold must still mark Home as the selection.
  EXPECT_TRUE(readAsChecked(home)) << "the owner has not moved the selection yet";
  EXPECT_FALSE(readAsChecked(more));

  scaffold.setSelectedIndex(2);
  EXPECT_FALSE(readAsChecked(home));
  EXPECT_TRUE(readAsChecked(more));
  EXPECT_EQ(std::vector<int>{2}, selected) << "setting the selection is no press";
  testkit::clickWithPointer(more, more.get_allocated_width() / 2, more.get_allocated_height() / 2);
  ASSERT_TRUE(testkit::pumpUntil([&] { return selected.size() == 2; }));
  // The second press on the selected item still reaches the handler, making two entries, and the
  // item stays checked.
  EXPECT_TRUE(readAsChecked(more)) << "pressing the selected item keeps it on";
}

// Rows are compared one at a time because the stride may carry padding past width × 4 bytes, the
// size of one 32-bit pixel row. Both surfaces are flushed first so Cairo's pending drawing is in
// the data.
bool drawnAlike(const Cairo::RefPtr<Cairo::ImageSurface>& a, const Cairo::RefPtr<Cairo::ImageSurface>& b) {
  if (a->get_width() != b->get_width() || a->get_height() != b->get_height()) return false;
  a->flush();
  b->flush();
  for (int y = 0; y < a->get_height(); ++y)
    if (std::memcmp(a->get_data() + y * a->get_stride(), b->get_data() + y * b->get_stride(),
                    static_cast<std::size_t>(a->get_width()) * 4) != 0)
      return false;
  return true;
}

// After a click, the first key shows GTK's focus ring on the item that holds
// the keyboard focus, the clicked one, and on no other: no second look of
// selection appears anywhere in the bar.
TEST_F(ResponsiveScaffoldPointerTest, AKeyAfterAClickRingsOnlyTheFocusedItem) {
  ThemeHost::instance().apply(AppTheme::lightTheme());
  ResponsiveScaffold* bar = nullptr;
  // The lambda captures the pointer by reference, so it uses the address stored on the next line.
  // The handler moves the selection itself, as an owner would.
  ResponsiveScaffold scaffold(*Gtk::manage(new Gtk::Label("body")), 0, [&](int i) { bar->setSelectedIndex(i); },
                              {{0xE88A, "Home"}, {0xE6E1, "Net Worth"}, {0xE5D3, "More"}});
  bar = &scaffold;
  showInWindow(scaffold);
  testkit::giveKeyboardFocus(*window_);
  std::vector<Gtk::Widget*> items;
  for (int i = 0; i < 3; ++i) items.push_back(&WidgetFinder::requireByName(scaffold, "nav_item_" + std::to_string(i)));
  ASSERT_TRUE(testkit::waitUntilOnScreen(*items[2]));
  Gtk::Widget& clicked = *items[1];
  testkit::clickWithPointer(clicked, clicked.get_allocated_width() / 2, clicked.get_allocated_height() / 2);
  ASSERT_TRUE(testkit::pumpUntil([&] { return clicked.has_focus(); })) << "the click gives the item the focus";
  ASSERT_TRUE(testkit::waitForNextFrame(clicked));
  std::vector<Cairo::RefPtr<Cairo::ImageSurface>> before;
  for (Gtk::Widget* item : items) before.push_back(testkit::grabFromScreen(*item));
  // A pointer click alone must not turn on the window's focus-visible state.
  EXPECT_FALSE(window_->get_focus_visible()) << "no ring before the keyboard is used";

  // Shift is pressed because it is a key with no action of its own; it only switches the window to
  // keyboard mode.
  testkit::pressKeyThroughX(*window_, GDK_KEY_Shift_L);
  ASSERT_TRUE(testkit::pumpUntil([&] { return window_->get_focus_visible(); }));
  ASSERT_TRUE(testkit::waitForNextFrame(clicked));
  EXPECT_TRUE(clicked.has_focus());
  for (int i = 0; i < 3; ++i) {
    const auto after = testkit::grabFromScreen(*items[i], "nav_item_" + std::to_string(i) + "_after_key.png");
    // Only the clicked item may change its look: the others must match their earlier grabs pixel
    // for pixel.
    EXPECT_EQ(items[i] != &clicked, drawnAlike(before[i], after)) << "item " << i;
  }
}

}  // namespace
}  // namespace vandrelle
