/*
 * Exercises WidgetFinder's lookups and actions on a window holding a named button and a stack with
 * one shown and one hidden page. SetUp builds the tree, counts the button's clicks and makes
 * "shown" the visible page after the window is up. Tests look widgets up by name and by label
 * text, check the message a failed required lookup throws, activate and click the button, tell a
 * page behind the stack from the shown one, and drive a drag gesture whose area is added to the
 * same box.
 */
#include "platform/ui/widget_finder.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/gesturedrag.h>
#include <gtkmm/label.h>
#include <gtkmm/stack.h>

#include <stdexcept>

#include "tests/support/screen_test.h"

namespace vandrelle {
namespace {

class WidgetFinderTest : public testkit::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    button_.set_name("save");
    button_.signal_clicked().connect([this] { ++clicks_; });
    hiddenPage_.set_name("hidden_page");
    stack_.add(shownPage_, "shown");
    stack_.add(hiddenPage_, "hidden");
    box_.pack_start(button_);
    box_.pack_start(stack_);
    showInWindow(box_);
    stack_.set_visible_child("shown");
  }

  Gtk::Box box_;
  Gtk::Button button_{"Save"};
  Gtk::Stack stack_;
  Gtk::Label shownPage_{"Shown"};
  Gtk::Label hiddenPage_{"Hidden"};
  // Counts every click signal; activate and click each add one.
  int clicks_ = 0;
};

TEST_F(WidgetFinderTest, FindsByNameAndByLabelText) {
  EXPECT_EQ(&button_, WidgetFinder::findByName(*window_, "save"));
  // The hidden page is found by its text even though the stack does not show it.
  EXPECT_EQ(&hiddenPage_, WidgetFinder::findLabelWithText(*window_, "Hidden"));
  // Looking up by name reaches the button's own inner label.
  EXPECT_EQ("Save", WidgetFinder::labelText(*window_, "save"));  // a button's internal label
  EXPECT_EQ(nullptr, WidgetFinder::findByName(*window_, "missing"));
}

TEST_F(WidgetFinderTest, RequireNamesWhatIsMissing) {
  try {
    WidgetFinder::requireByName(*window_, "missing");
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ("no widget named \"missing\"", error.what());
  }
}

TEST_F(WidgetFinderTest, ActivatesAndClicksButtons) {
  EXPECT_TRUE(WidgetFinder::activate(*window_, "save"));
  WidgetFinder::click(button_);
  // One activate plus one click give 2.
  EXPECT_EQ(2, clicks_);
  // A plain label cannot be activated, so this is false.
  EXPECT_FALSE(WidgetFinder::activate(shownPage_));
}

TEST_F(WidgetFinderTest, PagesBehindAStackAreNotShowing) {
  EXPECT_TRUE(WidgetFinder::isShowing(shownPage_));
  // Both pages are children of a shown stack; only the visible child counts as showing.
  EXPECT_FALSE(WidgetFinder::isShowing(hiddenPage_));
}

// A drag reaches a gesture as a person's would: pressed where it starts, the
// moves and the release seen relative to that start, also over a button
// that lies under the pointer.
TEST_F(WidgetFinderTest, DragsFromOnePointToAnother) {
  Gtk::EventBox area;
  area.set_size_request(300, 80);
  Gtk::Button inner("Inner");
  area.add(inner);
  auto drag = Gtk::GestureDrag::create(area);
  // In the capture phase the area's gesture sees the events before the inner button under the
  // pointer can take them.
  drag->set_propagation_phase(Gtk::PHASE_CAPTURE);
  double startX = -1, lastX = 0, lastY = 0;
  bool ended = false;
  drag->signal_drag_begin().connect([&](double x, double) { startX = x; });
  drag->signal_drag_update().connect([&](double dx, double dy) {
    lastX = dx;
    lastY = dy;
  });
  drag->signal_drag_end().connect([&](double, double) { ended = true; });
  box_.pack_start(area);
  area.show_all();
  // Synthetic input needs the area on screen first.
  ASSERT_TRUE(testkit::waitUntilOnScreen(area));
  // From (250, 40) to (50, 45): the drag begins at x 250, and the updates report offsets from that
  // start, 50 − 250 = −200 and 45 − 40 = 5.
  WidgetFinder::drag(area, 250, 40, 50, 45);
  EXPECT_EQ(250, startX);
  EXPECT_EQ(-200, lastX);
  EXPECT_EQ(5, lastY);
  EXPECT_TRUE(ended);
}

}  // namespace
}  // namespace vandrelle
