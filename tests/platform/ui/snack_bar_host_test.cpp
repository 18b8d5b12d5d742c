/*
 * Checks a host that puts one message at a time over a page and keeps the others in a queue. The
 * fixture lays the host over a page label in an overlay, shows it in a window, and reads the shown
 * text and the bar's style classes by widget name. Each message's duration moves the host on to
 * the next one, dismissCurrent moves on early, and the host hides once nothing is left. Tests wait
 * by pumping the main loop until the expected state appears, so durations of tens of milliseconds
 * keep them short.
 */
#include "platform/ui/snack_bar_host.h"

#include <glibmm/main.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>

#include <memory>

#include "platform/ui/widget_finder.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle {
namespace {

using testkit::pumpUntil;

class SnackBarHostTest : public testkit::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    overlay_.add(*Gtk::manage(new Gtk::Label("page")));
    // As an overlay the host lies above the page label instead of replacing it.
    overlay_.add_overlay(host_);
    showInWindow(overlay_);
  }

  std::string shownMessage() { return WidgetFinder::labelText(host_, "snack_bar_message"); }
  bool barHasClass(const char* name) {
    // requireByName throws when no "snack_bar" exists, so a missing bar fails the test instead of
    // reading as a class that is absent.
    return WidgetFinder::requireByName(host_, "snack_bar").get_style_context()->has_class(name);
  }

  Gtk::Overlay overlay_;
  SnackBarHost host_;
};

TEST_F(SnackBarHostTest, ShowsQueuedMessagesOneAfterAnother) {
  host_.show({"Export complete", SnackBarStyle::floating, SnackBarTone::done, std::chrono::milliseconds(60)});
  host_.show({"Nothing to export", SnackBarStyle::floating, SnackBarTone::nothingToDo, std::chrono::milliseconds(60)});
  // Only the message is given here, and the checks further down find neither "floating" nor any
  // tone class on the bar for it.
  host_.show({"Error saving holding: disk full"});
  EXPECT_EQ("Export complete", shownMessage());
  EXPECT_TRUE(barHasClass("floating"));
  EXPECT_TRUE(barHasClass("tone-done"));
  // The first message goes up at once, so two of the three wait in the queue.
  EXPECT_EQ(2u, host_.queued());

  ASSERT_TRUE(pumpUntil([&] { return shownMessage() == "Nothing to export"; }));
  EXPECT_TRUE(barHasClass("tone-nothing-to-do"));
  // The tone class is swapped on each new message, not added to the old one.
  EXPECT_FALSE(barHasClass("tone-done"));

  ASSERT_TRUE(pumpUntil([&] { return shownMessage() == "Error saving holding: disk full"; }));
  EXPECT_FALSE(barHasClass("floating"));
  EXPECT_FALSE(barHasClass("tone-nothing-to-do"));
  // The last message stays up at this point; the test checks it is still revealed.
  EXPECT_TRUE(host_.get_reveal_child());
}

TEST_F(SnackBarHostTest, HidesWhenTheQueueRunsOut) {
  host_.show({"Saved", SnackBarStyle::plain, SnackBarTone::neutral, std::chrono::milliseconds(30)});
  // After its 30 ms the only message goes and current() becomes empty.
  ASSERT_TRUE(pumpUntil([&] { return !host_.current().has_value(); }));
  EXPECT_FALSE(host_.get_reveal_child());
}

TEST_F(SnackBarHostTest, DismissCurrentMovesToTheNext) {
  host_.show({"First"});
  host_.show({"Second"});
  // First is given no short duration, so the only way on to Second within the pump is the
  // dismissal.
  host_.dismissCurrent();
  ASSERT_TRUE(pumpUntil([&] { return host_.current() && host_.current()->message == "Second"; }));
}

TEST_F(SnackBarHostTest, DestroyingTheHostWhileAMessageShowsEndsItsTimer) {
  auto host = std::make_unique<SnackBarHost>();
  overlay_.add_overlay(*host);
  host->show({"Saved", SnackBarStyle::plain, SnackBarTone::neutral, std::chrono::milliseconds(20)});
  ASSERT_TRUE(host->current().has_value());
  // The host is destroyed while its 20 ms timer is still pending.
  host.reset();

  // A later timer of our own: once it fired, the host's would have too.
  bool later = false;
  // At 60 ms this fires after the host's timer would have, so the pump runs through that moment.
  Glib::signal_timeout().connect_once([&] { later = true; }, 60);
  EXPECT_TRUE(pumpUntil([&] { return later; }));
}

}  // namespace
}  // namespace vandrelle
