#pragma once

#include <gtest/gtest.h>
#include <gdkmm/rectangle.h>
#include <gtkmm/widget.h>
#include <gtkmm/window.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace vandrelle::testkit {

// Starts GTK once for the process (under Xvfb in ctest) and keeps numbers
// in the "C" locale, as the app does.
void initGtkForTests();

// The folder where screen tests leave screenshots: test-artifacts/ in the
// build folder.
std::filesystem::path artifactsDirectory();

// Draws `widget` as it is now into a PNG file in the artefacts folder and
// returns its path.
std::filesystem::path saveScreenshot(Gtk::Widget& widget, const std::string& fileName);

// Waits until `widget` is mapped and laid out and one frame has gone by (for
// the windows of new overlay children to move into place), so that clicks
// land on it.
bool waitUntilOnScreen(Gtk::Widget& widget);
// Runs `open` until the popup menu `menu` is on screen, a few times at most:
// a menu takes the pointer's grab, and while another test sharing the X
// server holds it for a moment GTK shows no menu at all.
bool openUntilOnScreen(Gtk::Widget& menu, const std::function<void()>& open);

// Moves the X server's pointer to (x, y) of `widget`'s own area, and clicks
// the primary button there, through the XTest extension: input as a person's
// mouse gives it, which widgets that track the pointer (a tree view's row
// activation and hover) need. The events arrive asynchronously; wait for
// their effect.
void movePointerTo(Gtk::Widget& widget, int x, int y);
void clickWithPointer(Gtk::Widget& widget, int x, int y);

// Tells `window` that it has the keyboard, as a window manager's focus change
// would (widgets such as a tree view move their cursor only then). Local to
// this process, so tests that share a display do not take it from each other.
void giveKeyboardFocus(Gtk::Window& window);

// Waits until the window of `widget` (mapped) has drawn one more frame.
bool waitForNextFrame(Gtk::Widget& widget);

// Where `widget` lies within `root`, as the last layout placed it.
Gdk::Rectangle placeWithin(Gtk::Widget& widget, Gtk::Widget& root);

// Waits until a bottom sheet has finished sliding up: its lower edge lies on
// the lower edge of `host`, the modal host it was pushed on.
bool waitUntilSheetIsUp(Gtk::Widget& sheet, Gtk::Widget& host);

// A fixture with a real shown window of phone-like size.
class ScreenTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { initGtkForTests(); }
  void SetUp() override;
  void TearDown() override;

  // Shows the window with `content` and waits until it is drawn.
  void showInWindow(Gtk::Widget& content, int width = 420, int height = 860);

  std::unique_ptr<Gtk::Window> window_;
};

}  // namespace vandrelle::testkit
