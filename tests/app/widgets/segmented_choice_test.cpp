#include "app/widgets/segmented_choice.h"

#include <vector>

#include "platform/ui/widget_finder.h"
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
  EXPECT_FALSE(hasClass(choice.segment(1), "segment-success"));

  WidgetFinder::click(choice.segment(1));
  ASSERT_EQ((std::vector<std::size_t>{1}), selections_);
  EXPECT_EQ(1u, choice.selected());
  EXPECT_FALSE(choice.segment(0).get_active());
  EXPECT_TRUE(choice.segment(1).get_active());
  EXPECT_FALSE(hasClass(choice.segment(0), "segment-danger"));
  EXPECT_TRUE(hasClass(choice.segment(1), "segment-success"));
  EXPECT_EQ("Income", std::string(choice.segment(1).get_accessible()->get_name()));
}

TEST_F(SegmentedChoiceTest, PressingTheSelectedSegmentKeepsItAndReportsNothing) {
  auto& choice = show();
  WidgetFinder::click(choice.segment(0));
  EXPECT_TRUE(choice.segment(0).get_active());
  EXPECT_TRUE(selections_.empty());
  choice.select(1);
  EXPECT_TRUE(choice.segment(1).get_active());
  EXPECT_TRUE(selections_.empty());
}

}  // namespace
}  // namespace vandrelle
