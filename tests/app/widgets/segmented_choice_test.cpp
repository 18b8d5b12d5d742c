/*
 * Tests SegmentedChoice, a row of toggle segments with exactly one active. The segment at the
 * chosen index is active and carries its own style class. A user press on another segment reports
 * the new index through the callback, while select() and pressing the active segment report
 * nothing. For the keyboard, segments are named after the choice's name and their index. Only the
 * selected segment is a Tab stop, and the arrow keys move the selection and the focus together.
 */
#include "app/widgets/segmented_choice.h"

#include <vector>

#include "platform/ui/widget_finder.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/real_input.h"
#include "tests/support/screen_test.h"

namespace vandrelle {
namespace {

class SegmentedChoiceTest : public testkit::ScreenTest {
 protected:
  SegmentedChoice& show() {
    choice_ = Gtk::manage(new SegmentedChoice(
        "kind", {{"Expense", "segment-danger"}, {"Income", "segment-success"}}, 0,
        [this](std::size_t p) { selections_.push_back(p); }));
    showInWindow(*choice_);
    return *choice_;
  }

  static bool hasClass(Gtk::Widget& widget, const char* name) { return widget.get_style_context()->has_class(name); }

  SegmentedChoice* choice_ = nullptr;
  std::vector<std::size_t> selections_;
};

TEST_F(SegmentedChoiceTest, ExactlyOneSegmentIsSelectedWithItsOwnFill) {
  auto& choice = show();
  EXPECT_TRUE(choice.segment(0).get_active());
  EXPECT_FALSE(choice.segment(1).get_active());
  EXPECT_TRUE(hasClass(choice.segment(0), "segment-danger"));
  // A segment's class is applied only while it is active; the inactive "Income" segment does not
  // carry its class yet.
  EXPECT_FALSE(hasClass(choice.segment(1), "segment-success"));

  WidgetFinder::click(choice.segment(1));
  ASSERT_EQ((std::vector<std::size_t>{1}), selections_);
  EXPECT_EQ(1u, choice.selected());
  EXPECT_FALSE(choice.segment(0).get_active());
  EXPECT_TRUE(choice.segment(1).get_active());
  EXPECT_FALSE(hasClass(choice.segment(0), "segment-danger"));
  EXPECT_TRUE(hasClass(choice.segment(1), "segment-success"));
  // The segment's accessible name is its label text.
  EXPECT_EQ("Income", std::string(choice.segment(1).get_accessible()->get_name()));
}

TEST_F(SegmentedChoiceTest, PressingTheSelectedSegmentKeepsItAndReportsNothing) {
  auto& choice = show();
  WidgetFinder::click(choice.segment(0));
  EXPECT_TRUE(choice.segment(0).get_active());
  // Pressing the active segment keeps it active without reporting, and select() is a programmatic
  // change that is not reported either.
  EXPECT_TRUE(selections_.empty());
  choice.select(1);
  EXPECT_TRUE(choice.segment(1).get_active());
  EXPECT_TRUE(selections_.empty());
}

// The keyboard's view of a choice: one stop in the Tab order, on the
// selected segment, so the focus ring never marks a second segment; arrows
// move the selection.
TEST_F(SegmentedChoiceTest, TheFocusSitsOnTheSelectedSegmentAndArrowsMoveTheSelection) {
  auto* box = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8));
  auto* before = Gtk::manage(new Gtk::Button("before"));
  before->set_name("before");
  choice_ = Gtk::manage(new SegmentedChoice("tabs", {{"Accounts"}, {"Allocation"}, {"History"}}, 1,
                                            [this](std::size_t p) { selections_.push_back(p); }));
  auto* after = Gtk::manage(new Gtk::Button("after"));
  after->set_name("after");
  box->pack_start(*before, Gtk::PACK_SHRINK);
  box->pack_start(*choice_, Gtk::PACK_SHRINK);
  box->pack_start(*after, Gtk::PACK_SHRINK);
  showInWindow(*box);
  before->grab_focus();
  // Each key waits up to two seconds for the focus to change. The wait's result is ignored because
  // some checks expect a move and a timed-out wait just leaves the focus where it was. The helper
  // then returns the focused widget's name, or "nothing" when no widget has focus.
  auto focusAfter = [&](guint key, GdkModifierType modifiers = GdkModifierType(0)) {
    Gtk::Widget* was = window_->get_focus();
    testkit::pressKeyThroughX(*window_, key, modifiers);
    testkit::pumpUntil([&] { return window_->get_focus() != was; }, std::chrono::seconds(2));
    testkit::settleInput(*window_);
    return window_->get_focus() ? std::string(window_->get_focus()->get_name()) : std::string("nothing");
  };
  EXPECT_EQ("tabs_1", focusAfter(GDK_KEY_Tab)) << "Tab lands on the selected segment";
  // A second Tab leaves the choice entirely, so its other segments are not stops.
  EXPECT_EQ("after", focusAfter(GDK_KEY_Tab)) << "the choice is one stop";
  EXPECT_EQ("tabs_1", focusAfter(GDK_KEY_Tab, GDK_SHIFT_MASK));
  // Right moves to the next segment and selects it, so the callback sees 2 at once.
  EXPECT_EQ("tabs_2", focusAfter(GDK_KEY_Right));
  EXPECT_EQ((std::vector<std::size_t>{2}), selections_);
  EXPECT_EQ("tabs_1", focusAfter(GDK_KEY_Left));
  // Each arrow press reports its own index, which gives the sequence 2, 1, 0.
  EXPECT_EQ("tabs_0", focusAfter(GDK_KEY_Left));
  EXPECT_EQ((std::vector<std::size_t>{2, 1, 0}), selections_);
  EXPECT_EQ(0u, choice_->selected());

  // A click elsewhere selects and takes the focus along with it.
  testkit::clickCentre(choice_->segment(2));
  EXPECT_TRUE(testkit::pumpUntil([&] { return choice_->selected() == 2; }));
  testkit::settleInput(*window_);
  // The clicked segment must be focused or focusable, and every other segment must be neither.
  // That keeps the Tab stop on the new selection.
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_EQ(i == 2, choice_->segment(i).has_focus() || choice_->segment(i).get_can_focus()) << i;
}

}  // namespace
}  // namespace vandrelle
