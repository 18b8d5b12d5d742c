#pragma once

#include <string>
#include <string_view>

struct _XDisplay;

namespace vandrelle::testkit {

// A person's keyboard at the real program's window on its X
// server, sent through XTest, and the window manager's close request. The
// window gets the keyboard focus first, as a window manager gives it.
//
// Threads: the test's thread.
class ProgramInput {
 public:
  ProgramInput(const std::string& display, unsigned long window);
  ~ProgramInput();
  ProgramInput(const ProgramInput&) = delete;
  ProgramInput& operator=(const ProgramInput&) = delete;

  // Presses and releases the key of the X keysym `symbol`, with Shift held
  // when `shifted`.
  void press(unsigned long symbol, bool shifted = false);
  // A primary-button click at (x, y) of the screen.
  void clickAt(int x, int y);
  // Wheel steps with the pointer at (x, y) of the screen: positive steps
  // scroll down, negative up.
  void wheelAt(int x, int y, int steps);
  // Types printable ASCII text key by key, holding Shift where needed.
  void type(std::string_view text);
  // Asks the window to close, as a press on a title bar's close button does.
  void close();

 private:
  _XDisplay* display_;
  unsigned long window_;
};

}  // namespace vandrelle::testkit
