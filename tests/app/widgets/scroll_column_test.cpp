/*
 * Tests ScrollColumn as the child of a GtkScrolledWindow that scrolls only vertically. The fixture
 * fills a vertical box with buttons of 100 px each, wraps it in a ScrollColumn and shows it in a
 * 400 × 600 window. The tests check that the page takes the view's width and its own height. They
 * also check that a short page is stretched to the view, that scrolling moves the page under the
 * view without changing its allocation, that the range follows growth and resizing, and that Tab
 * scrolls focus into view.
 */
#include "app/widgets/scroll_column.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/scrolledwindow.h>

#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle {
namespace {

using testkit::pumpPending;
using testkit::pumpUntil;

constexpr int kBlockHeight = 100;

// A page of `blocks` buttons, 100 px tall each, in a column in a scrolled
// window that scrolls only vertically.
class ScrollColumnTest : public testkit::ScreenTest {
 protected:
  void showPage(int blocks, int width = 400, int height = 600) {
    page_ = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL));
    for (int i = 0; i < blocks; ++i) addBlock();
    column_ = Gtk::manage(new ScrollColumn);
    column_->setChild(*page_);
    scroll_ = Gtk::manage(new Gtk::ScrolledWindow);
    scroll_->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroll_->add(*column_);
    showInWindow(*scroll_, width, height);
    // ASSERT can only appear in a void function; it aborts the test if pending events could not be
    // drained.
    ASSERT_TRUE(pumpPending());
  }

  Gtk::Button& addBlock() {
    // The label is numbered by the box's current child count, so blocks read "Block 0", "Block 1"
    // and so on in order.
    auto* block = Gtk::manage(new Gtk::Button("Block " + std::to_string(page_->get_children().size())));
    block->set_size_request(-1, kBlockHeight);
    page_->pack_start(*block, Gtk::PACK_SHRINK);
    block->show();
    return *block;
  }

  // Where `widget`'s top is in the scrolled window's view.
  int topInView(Gtk::Widget& widget) {
    int x = 0, y = 0;
    // translate_coordinates fails unless both widgets are realized under the same toplevel, so a
    // false return is reported as a failure.
    EXPECT_TRUE(widget.translate_coordinates(*scroll_, 0, 0, x, y));
    return y;
  }

  // Every child of the page is a button added by addBlock, which makes the static_cast hold.
  Gtk::Button& block(std::size_t index) { return *static_cast<Gtk::Button*>(page_->get_children()[index]); }

  Glib::RefPtr<Gtk::Adjustment> vertical() { return scroll_->get_vadjustment(); }

  Gtk::Box* page_ = nullptr;
  ScrollColumn* column_ = nullptr;
  Gtk::ScrolledWindow* scroll_ = nullptr;
};

TEST_F(ScrollColumnTest, TheChildTakesTheViewsWidthAndItsOwnHeight) {
  showPage(20);
  EXPECT_EQ(scroll_->get_allocated_width(), page_->get_allocated_width());
  EXPECT_EQ(20 * kBlockHeight, page_->get_allocated_height());
  // Twenty 100 px blocks give an upper bound of 2000, while the page size equals the view's
  // height.
  EXPECT_EQ(20 * kBlockHeight, vertical()->get_upper());
  EXPECT_EQ(scroll_->get_allocated_height(), vertical()->get_page_size());
}

TEST_F(ScrollColumnTest, AShortChildFillsTheViewAndNothingScrolls) {
  showPage(2);
  // Two blocks need only 200 px, yet the page fills the view. With upper equal to the page size
  // the adjustment has no room to move.
  EXPECT_EQ(scroll_->get_allocated_height(), page_->get_allocated_height());
  EXPECT_EQ(vertical()->get_page_size(), vertical()->get_upper());
}

TEST_F(ScrollColumnTest, ScrollingMovesTheChildUnderTheView) {
  showPage(20);
  auto& fifth = block(4);
  vertical()->set_value(4 * kBlockHeight);
  ASSERT_TRUE(pumpPending());
  EXPECT_EQ(0, topInView(fifth));
  // Scrolling to 400 brings the fifth block to the top of the view, while its allocation inside
  // the page stays at 400.
  EXPECT_EQ(4 * kBlockHeight, fifth.get_allocation().get_y());  // its place in the page stays

  // As far as the end, no further.
  vertical()->set_value(1e6);
  ASSERT_TRUE(pumpPending());
  // The adjustment clamps any value to upper − page size, here 2000 − 600 for the default window.
  EXPECT_EQ(20 * kBlockHeight - vertical()->get_page_size(), vertical()->get_value());
}

TEST_F(ScrollColumnTest, TheRangeFollowsTheChildAndTheWindow) {
  showPage(20);
  addBlock();
  // The upper bound updates only after the layout pass that follows the new block, hence the wait.
  ASSERT_TRUE(pumpUntil([&] { return vertical()->get_upper() == 21 * kBlockHeight; }));
  EXPECT_EQ(21 * kBlockHeight, page_->get_allocated_height());

  // Shrinking the window must narrow the page to the new width and reset the page size to the new
  // view height.
  window_->resize(300, 450);
  ASSERT_TRUE(pumpUntil([&] { return scroll_->get_allocated_width() == 300; }));
  ASSERT_TRUE(testkit::waitForNextFrame(*scroll_));
  EXPECT_EQ(300, page_->get_allocated_width());
  EXPECT_EQ(scroll_->get_allocated_height(), vertical()->get_page_size());
  EXPECT_EQ(21 * kBlockHeight, vertical()->get_upper());
}

TEST_F(ScrollColumnTest, TabScrollsTheFocusedWidgetIntoView) {
  showPage(20);
  testkit::giveKeyboardFocus(*window_);
  block(0).grab_focus();
  for (int step = 0; step < 12; ++step) {
    window_->child_focus(Gtk::DIR_TAB_FORWARD);
    ASSERT_TRUE(pumpPending());
  }
  ASSERT_EQ(&block(12), window_->get_focus());
  // Twelve Tabs from block 0 focus the thirteenth block, whose bottom edge is at 1300. Scrolling
  // only as far as needed puts that edge at the view's bottom: value = 1300 − page size.
  EXPECT_EQ(13 * kBlockHeight - vertical()->get_page_size(), vertical()->get_value());

  // And back up.
  for (int step = 0; step < 12; ++step) {
    window_->child_focus(Gtk::DIR_TAB_BACKWARD);
    ASSERT_TRUE(pumpPending());
  }
  // Twelve Tabs back return focus to block 0 and the view to its top.
  EXPECT_EQ(0, vertical()->get_value());
}

}  // namespace
}  // namespace vandrelle
