/*
 * Tests FrameAnimator, which reports progress from 0 to 1 on a widget's frame clock and then calls
 * a finish function. The fixture shows a label and saves GTK's animation setting, restoring it in
 * TearDown, while setAnimations changes it per test. Each step records the progress shown together
 * with the frame time read from the label's clock. recordFirstFrame adds a one-shot tick callback
 * that stores the time of the next frame, the zero from which the tests measure elapsed time.
 */
#include "app/widgets/frame_animator.h"

#include <gtk/gtk.h>
#include <gtkmm/label.h>
#include <gtkmm/settings.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle {
namespace {

using namespace std::chrono_literals;
using testkit::pumpUntil;

// The frame time of each step, beside the progress it showed.
struct Step {
  double progress;
  std::int64_t frameUs;
};

class FrameAnimatorTest : public testkit::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    enabledBefore_ = Gtk::Settings::get_default()->property_gtk_enable_animations();
    showInWindow(label_, 200, 100);
  }
  void TearDown() override {
    Gtk::Settings::get_default()->property_gtk_enable_animations() = enabledBefore_;
    ScreenTest::TearDown();
  }

  static void setAnimations(bool enabled) { Gtk::Settings::get_default()->property_gtk_enable_animations() = enabled; }

  std::int64_t frameTime() { return gdk_frame_clock_get_frame_time(gtk_widget_get_frame_clock(GTK_WIDGET(label_.gobj()))); }

  // The frame time of the next frame, seen by a tick callback of its own.
  void recordFirstFrame() {
    gtk_widget_add_tick_callback(
        GTK_WIDGET(label_.gobj()),
        [](GtkWidget*, GdkFrameClock* clock, gpointer first) {
          *static_cast<std::int64_t*>(first) = gdk_frame_clock_get_frame_time(clock);
          // Removing itself after one call keeps firstFrameUs_ at the first frame's time.
          return G_SOURCE_REMOVE;
        },
        &firstFrameUs_, nullptr);
  }

  bool enabledBefore_ = true;
  Gtk::Label label_{"animated"};
  std::int64_t firstFrameUs_ = -1;
  std::vector<Step> steps_;
  int finishes_ = 0;
};

TEST_F(FrameAnimatorTest, RunsALinearProgressFromZeroToOneOnTheFrameClockAndFinishesOnce) {
  setAnimations(true);
  FrameAnimator animator(label_, 120ms, [&](double p) { steps_.push_back({p, frameTime()}); }, [&] { ++finishes_; });
  animator.start();
  recordFirstFrame();
  ASSERT_TRUE(pumpUntil([&] { return finishes_ > 0; }));
  EXPECT_FALSE(animator.running());
  EXPECT_EQ(1, finishes_);
  ASSERT_GE(steps_.size(), 3u);
  EXPECT_EQ(0.0, steps_.front().progress);
  EXPECT_EQ(1.0, steps_.back().progress);
  for (std::size_t i = 1; i + 1 < steps_.size(); ++i) {
    EXPECT_LE(steps_[i - 1].progress, steps_[i].progress) << "step " << i;
    // Progress must equal elapsed time over 120 ms; for example, a frame 60000 µs after the first
    // gives 0.5. The final step, held at 1.0, is left out of the loop.
    EXPECT_NEAR(double(steps_[i].frameUs - firstFrameUs_) / 120'000, steps_[i].progress, 1e-9) << "step " << i;
  }
  ASSERT_TRUE(testkit::waitForNextFrame(label_));
  // A further frame after the end must not finish a second time.
  EXPECT_EQ(1, finishes_);
}

TEST_F(FrameAnimatorTest, HoldsAtZeroUntilTheDelayHasPassed) {
  setAnimations(true);
  FrameAnimator animator(label_, 50ms, [&](double p) { steps_.push_back({p, frameTime()}); }, [&] { ++finishes_; });
  animator.start(150ms);
  recordFirstFrame();
  ASSERT_TRUE(pumpUntil([&] { return finishes_ > 0; }));
  for (const Step& step : steps_) {
    if (step.progress > 0) {
      // No step may show progress before 150000 µs have passed since the first frame.
      EXPECT_GE(step.frameUs - firstFrameUs_, 150'000) << "progress " << step.progress;
    }
  }
  EXPECT_EQ(1.0, steps_.back().progress);
}

TEST_F(FrameAnimatorTest, WithAnimationsOffJumpsToTheEndAtOnce) {
  setAnimations(false);
  FrameAnimator animator(label_, 10s, [&](double p) { steps_.push_back({p, 0}); }, [&] { ++finishes_; });
  animator.start(1s);
  // With animations off, start() itself reports 1.0 and finishes, without any pumping.
  ASSERT_EQ(1u, steps_.size());
  EXPECT_EQ(1.0, steps_[0].progress);
  EXPECT_EQ(1, finishes_);
  EXPECT_FALSE(animator.running());
}

TEST_F(FrameAnimatorTest, StopHoldsTheProgressWithoutFinishing) {
  setAnimations(true);
  FrameAnimator animator(label_, 10s, [&](double p) { steps_.push_back({p, 0}); }, [&] { ++finishes_; });
  animator.start();
  // A 10 s duration leaves time to stop after the first nonzero progress.
  ASSERT_TRUE(pumpUntil([&] { return animator.progress() > 0; }));
  animator.stop();
  const std::size_t stepsAtStop = steps_.size();
  ASSERT_TRUE(testkit::waitForNextFrame(label_));
  // After stop, a new frame adds no step.
  EXPECT_EQ(stepsAtStop, steps_.size());
  EXPECT_EQ(0, finishes_);
  EXPECT_LT(animator.progress(), 1.0);
}

}  // namespace
}  // namespace vandrelle
