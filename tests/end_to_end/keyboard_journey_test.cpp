#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "embedding/app_entry_point.h"
#include "tests/end_to_end/accessible_program.h"
#include "tests/end_to_end/real_program.h"
#include "tests/support/main_loop_pump.h"

// Xlib last: its macros (None, Bool, Status) break the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace vandrelle::testkit {
namespace {

using namespace std::chrono_literals;

// Keys for the program's window on its own X server, sent through XTest as
// a person's keyboard sends them, after giving that window the keyboard
// focus as a window manager would.
class ProgramKeyboard {
 public:
  ProgramKeyboard(const std::string& display, unsigned long window) : display_(XOpenDisplay(display.c_str())) {
    if (!display_) throw std::runtime_error("cannot open the program's display " + display);
    XSetInputFocus(display_, window, RevertToParent, CurrentTime);
    XSync(display_, False);
  }
  ~ProgramKeyboard() { XCloseDisplay(display_); }
  ProgramKeyboard(const ProgramKeyboard&) = delete;
  ProgramKeyboard& operator=(const ProgramKeyboard&) = delete;

  void press(KeySym symbol) {
    const KeyCode code = XKeysymToKeycode(display_, symbol);
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    XSync(display_, False);
  }

 private:
  Display* display_;
};

// The welcome page of a fresh start, from the keyboard alone: Tab walks the
// program's controls (it once stopped on the window itself) until it reaches
// "Add Account", and Space presses it, which shows the net-worth page.
TEST_F(RealProgram, TheKeyboardAloneReachesAddAccountOnTheWelcomePage) {
  start();
  const unsigned long windowId = waitForWindow();
  ASSERT_NE(0u, windowId) << programErrors();
  AccessibleProgram program(VANDRELLE_APPLICATION_ID);
  ASSERT_TRUE(pumpUntil([&] { return program.shows("Add Account"); }, 30s)) << programErrors();
  ProgramKeyboard keyboard(xServer_.display(), windowId);
  std::string focused = program.focusedName();
  std::string walked;
  for (int tabs = 0; tabs < 12 && focused != "Add Account"; ++tabs) {
    const std::string before = focused;
    keyboard.press(XK_Tab);
    pumpUntil([&] { return (focused = program.focusedName()) != before; }, 3s);
    walked += "\"" + focused + "\" ";
  }
  ASSERT_EQ("Add Account", focused) << "Tab walked " << walked << "\n" << program.outline();
  keyboard.press(XK_space);
  EXPECT_TRUE(pumpUntil([&] { return program.shows("Allocation"); }, 10s)) << program.outline();
}

}  // namespace
}  // namespace vandrelle::testkit
