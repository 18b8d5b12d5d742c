/*
 * Tests the Entrance widget, which fades a child in and slides its painted position into place
 * after a delay, and plays this once. The first fixture turns GTK's animation setting on and later
 * restores the earlier value, so frames really animate. A tick callback added before the window is
 * shown checks progress, opacity and offsets on every frame while pumpUntil runs the main loop
 * until finished(). A second fixture, without that switch, expects the entrance to be in place as
 * soon as it is shown.
 */
#include "app/widgets/entrance.h"

#include <gtkmm/label.h>
#include <gtkmm/settings.h>

#include <cmath>

#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"
#include "tests/support/screen_world.h"

namespace vandrelle {
namespace {

using namespace std::chrono_literals;
using testkit::pumpUntil;

// Where the child sits inside the entrance.
Gdk::Point childOffset(Entrance& entrance) {
  int x = 0, y = 0;
  // The child's origin in entrance coordinates is its laid-out place, which the tests keep apart
  // from paintOffset(), the shift used only when drawing.
  entrance.get_child()->translate_coordinates(entrance, 0, 0, x, y);
  return Gdk::Point(x, y);
}

class EntranceTest : public testkit::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // Saved before animations are forced on, so TearDown can put the shared default setting back
    // for the tests that follow.
    enabledBefore_ = Gtk::Settings::get_default()->property_gtk_enable_animations();
    Gtk::Settings::get_default()->property_gtk_enable_animations() = true;
  }
  void TearDown() override {
    ScreenTest::TearDown();
    Gtk::Settings::get_default()->property_gtk_enable_animations() = enabledBefore_;
  }
  bool enabledBefore_ = true;
};

TEST_F(EntranceTest, FadesInAndSlidesIntoPlaceAfterItsDelay) {
  auto* child = Gtk::manage(new Gtk::Label("card"));
  child->set_size_request(200, 100);
  Entrance entrance(*child, {.delay = 100ms, .duration = 200ms, .slideX = 0.1, .slideY = 0.5});
  // Right after construction, and so before the delay has run, nothing of the entrance is visible.
  EXPECT_EQ(0.0, entrance.get_opacity());
  bool sawMidway = false;
  auto sample = entrance.add_tick_callback([&](const Glib::RefPtr<Gdk::FrameClock>&) {
    const double p = entrance.progress();
    // On every sampled frame, opacity equals progress within 0.01, so the fade runs in step with
    // the slide.
    EXPECT_NEAR(p, entrance.get_opacity(), 0.01);
    if (p > 0.1 && p < 0.9) {
      sawMidway = true;
      // Painted on its way in, laid out in its place all along.
      EXPECT_GT(entrance.paintOffset().get_y(), 0);
      // With slideY 0.5, the downward paint shift never exceeds half the allocated height; for
      // example, an allocation 300 high allows at most 150.
      EXPECT_LE(entrance.paintOffset().get_y(), std::lround(0.5 * entrance.get_allocated_height()));
      EXPECT_GT(entrance.paintOffset().get_x(), 0);
      // The slide is only painted; layout puts the child at the top throughout.
      EXPECT_EQ(0, childOffset(entrance).get_y());
    }
    return true;
  });
  showInWindow(entrance, 400, 300);
  ASSERT_TRUE(pumpUntil([&] { return entrance.finished(); }));
  // Sampling stops once finished, so the frame waited for below runs no more of these checks.
  entrance.remove_tick_callback(sample);
  EXPECT_TRUE(sawMidway);
  EXPECT_EQ(1.0, entrance.get_opacity());
  // One more frame lets the end state be laid out and painted before the offsets are read.
  ASSERT_TRUE(testkit::waitForNextFrame(entrance));
  EXPECT_EQ(0, childOffset(entrance).get_x());
  EXPECT_EQ(0, childOffset(entrance).get_y());
  EXPECT_EQ(0, entrance.paintOffset().get_x());
  EXPECT_EQ(0, entrance.paintOffset().get_y());
}

TEST_F(EntranceTest, PlaysOnlyOnceWhenShownAgain) {
  Entrance entrance(*Gtk::manage(new Gtk::Label("card")), {.duration = 50ms, .slideY = 0.05});
  showInWindow(entrance, 400, 300);
  ASSERT_TRUE(pumpUntil([&] { return entrance.finished(); }));
  // Hiding and showing again must not replay the entrance: it stays finished and opaque.
  entrance.hide();
  entrance.show();
  ASSERT_TRUE(testkit::waitForNextFrame(entrance));
  EXPECT_TRUE(entrance.finished());
  EXPECT_EQ(1.0, entrance.get_opacity());
}

class EntranceWithoutAnimationsTest : public testkit::ScreenWorldTest {};

TEST_F(EntranceWithoutAnimationsTest, IsInPlaceAtOnce) {
  auto* entrance = Gtk::manage(new Entrance(*Gtk::manage(new Gtk::Label("card")),
                                            {.delay = 5s, .duration = 10s, .slideX = 0.15, .slideY = 0.1}));
  world_.show(*entrance);
  // A 5 s delay and a 10 s duration would keep it hidden for seconds if it animated; being
  // finished right after show means it jumps straight to the end.
  EXPECT_TRUE(entrance->finished());
  EXPECT_EQ(1.0, entrance->get_opacity());
  EXPECT_EQ(0, childOffset(*entrance).get_x());
  EXPECT_EQ(0, childOffset(*entrance).get_y());
}

}  // namespace
}  // namespace vandrelle
