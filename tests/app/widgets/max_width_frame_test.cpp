#include "app/widgets/max_width_frame.h"

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include <string>
#include <vector>

#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle {
namespace {

using testkit::pumpPending;

constexpr int kFrameMaxWidth = 500;

// A column that counts how often it is asked its height without a width:
// the pass over the page at its narrowest width.
class WidthlessHeightProbe : public Gtk::Box {
 public:
  WidthlessHeightProbe() : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {}
  mutable int widthlessAsks = 0;
  mutable std::vector<int> widthsAsked;

 protected:
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override {
    widthsAsked.push_back(width);
    Gtk::Box::get_preferred_height_for_width_vfunc(width, minimum, natural);
  }
  void get_preferred_height_vfunc(int& minimum, int& natural) const override {
    ++widthlessAsks;
    Gtk::Box::get_preferred_height_vfunc(minimum, natural);
  }
};

// A frame holding a column of one long wrapping text, in a scrolled window
// that scrolls only vertically, as the pages hold theirs.
class MaxWidthFrameTest : public testkit::ScreenTest {
 protected:
  static std::string longText() {
    std::string text;
    for (int i = 0; i < 60; ++i) text += "words that wrap ";
    return text;
  }

  Gtk::ScrolledWindow& makePage() {
    text_ = Gtk::manage(new Gtk::Label(longText()));
    text_->set_line_wrap(true);
    column_ = Gtk::manage(new WidthlessHeightProbe);
    column_->pack_start(*text_, Gtk::PACK_SHRINK);
    frame_ = Gtk::manage(new MaxWidthFrame(kFrameMaxWidth));
    frame_->set_valign(Gtk::ALIGN_START);
    frame_->add(*column_);
    auto* scroll = Gtk::manage(new Gtk::ScrolledWindow);
    scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroll->add(*frame_);
    return *scroll;
  }

  void showPage(int windowWidth) {
    if (window_->get_child()) window_->remove();
    Gtk::ScrolledWindow& scroll = makePage();
    window_->resize(windowWidth, 800);
    showInWindow(scroll, windowWidth, 800);
    ASSERT_TRUE(testkit::pumpUntil([&] { return scroll.get_allocated_width() == windowWidth; }));
  }

  Gtk::Label* text_ = nullptr;
  WidthlessHeightProbe* column_ = nullptr;
  MaxWidthFrame* frame_ = nullptr;
};

TEST_F(MaxWidthFrameTest, TheChildTakesTheWidthUpToTheMaximumCentredAndItsHeightAtThatWidth) {
  struct Case {
    int windowWidth;
    int childWidth;
  };
  for (const Case c : {Case{300, 300}, Case{500, 500}, Case{900, 500}}) {
    SCOPED_TRACE("window " + std::to_string(c.windowWidth));
    showPage(c.windowWidth);
    const Gtk::Allocation frame = frame_->get_allocation();
    const Gtk::Allocation child = column_->get_allocation();
    EXPECT_EQ(c.childWidth, child.get_width());
    EXPECT_EQ(frame.get_x() + (frame.get_width() - c.childWidth) / 2, child.get_x());
    int minimum = 0, natural = 0;
    column_->get_preferred_height_for_width(c.childWidth, minimum, natural);
    EXPECT_EQ(minimum, child.get_height());
  }
}

// As a page switch shows a page into a window already laid out: the page is
// sized at the width it is then given, and not first at its narrowest.
TEST_F(MaxWidthFrameTest, APageShownIntoALaidOutWindowIsSizedOnlyAtTheWidthItIsGiven) {
  auto* host = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL));
  showInWindow(*host, 900, 800);
  ASSERT_TRUE(pumpPending());
  Gtk::ScrolledWindow& scroll = makePage();
  host->pack_start(scroll, Gtk::PACK_EXPAND_WIDGET);
  scroll.show_all();
  ASSERT_TRUE(testkit::pumpUntil([&] { return column_->get_allocated_width() == kFrameMaxWidth; }));
  EXPECT_EQ(0, column_->widthlessAsks);
  EXPECT_EQ(std::vector<int>{kFrameMaxWidth}, column_->widthsAsked);
}

}  // namespace
}  // namespace vandrelle
