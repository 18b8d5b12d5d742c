#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "embedding/app_entry_point.h"
#include "tests/end_to_end/accessible_program.h"
#include "tests/end_to_end/program_input.h"
#include "tests/end_to_end/real_program.h"
#include "tests/support/main_loop_pump.h"

#include <X11/keysym.h>

namespace vandrelle::testkit {
namespace {

using namespace std::chrono_literals;

// The welcome page of a fresh start, from the keyboard alone: Tab walks the
// program's controls (it once stopped on the window itself) until it reaches
// "Add Account", and Space presses it, which shows the net-worth page.
TEST_F(RealProgram, TheKeyboardAloneReachesAddAccountOnTheWelcomePage) {
  start();
  const unsigned long windowId = waitForWindow();
  ASSERT_NE(0u, windowId) << programErrors();
  AccessibleProgram program(VANDRELLE_APPLICATION_ID);
  ASSERT_TRUE(pumpUntil([&] { return program.shows("Add Account"); }, 30s)) << programErrors();
  ProgramInput keyboard(xServer_.display(), windowId);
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
