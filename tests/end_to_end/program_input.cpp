/*
 * Opens a second connection to the program's X server and drives the window from it with XTest:
 * key presses, clicks, wheel steps and typed text, plus the window manager's delete request. The
 * constructor gives the window the keyboard focus first, because faked keys go to whichever window
 * holds it. Every method ends with XSync, so the server has handled the events before the test
 * looks for their effect.
 */
#include "tests/end_to_end/program_input.h"

#include <stdexcept>

// Xlib last: its macros (None, Bool, Status) break other headers.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace vandrelle::testkit {
namespace {

// Printable ASCII characters that need Shift on a US keyboard.
bool needsShift(char character) {
  // Letters are checked by range and these by lookup: 'a' and '7' need no Shift, while 'A', '&'
  // and '?' do.
  static constexpr std::string_view shifted = "~!@#$%^&*()_+{}|:\"<>?";
  return (character >= 'A' && character <= 'Z') || shifted.find(character) != std::string_view::npos;
}

}  // namespace

ProgramInput::ProgramInput(const std::string& display, unsigned long window)
    : display_(XOpenDisplay(display.c_str())), window_(window) {
  // Every method uses display_, so a failed connection stops construction instead of leaving it
  // null.
  if (!display_) throw std::runtime_error("cannot open the program's display " + display);
  // RevertToParent hands the focus to the parent if the window stops being viewable.
  XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
  XSync(display_, False);
}

// Each object owns its one connection, and copying is deleted, so it is closed only once.
ProgramInput::~ProgramInput() { XCloseDisplay(display_); }

void ProgramInput::press(unsigned long symbol, bool shifted) {
  const KeyCode shift = XKeysymToKeycode(display_, XK_Shift_L);
  const KeyCode code = XKeysymToKeycode(display_, symbol);
  // Shift goes down before the key and comes up after it, so the key's press and release both
  // happen with Shift held.
  if (shifted) XTestFakeKeyEvent(display_, shift, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, False, CurrentTime);
  if (shifted) XTestFakeKeyEvent(display_, shift, False, CurrentTime);
  XSync(display_, False);
}

void ProgramInput::clickAt(int x, int y) {
  // A screen of -1 means the display's current screen.
  XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
  XTestFakeButtonEvent(display_, Button1, True, CurrentTime);
  XTestFakeButtonEvent(display_, Button1, False, CurrentTime);
  XSync(display_, False);
}

void ProgramInput::wheelAt(int x, int y, int steps) {
  XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
  // By X's convention button 4 scrolls up and button 5 down: steps 3 gives three Button5 clicks,
  // steps -2 two Button4 clicks, and 0 only moves the pointer.
  const unsigned int button = steps > 0 ? Button5 : Button4;
  for (int step = 0; step < (steps > 0 ? steps : -steps); ++step) {
    XTestFakeButtonEvent(display_, button, True, CurrentTime);
    XTestFakeButtonEvent(display_, button, False, CurrentTime);
  }
  XSync(display_, False);
}

void ProgramInput::type(std::string_view text) {
  const KeyCode shift = XKeysymToKeycode(display_, XK_Shift_L);
  for (const char character : text) {
    // Latin-1 keysyms equal their ASCII codes.
    const KeyCode code = XKeysymToKeycode(display_, static_cast<KeySym>(static_cast<unsigned char>(character)));
    // A shifted character such as '?' maps to the keycode of its unshifted key, so Shift is what
    // turns that key into the character.
    if (needsShift(character)) XTestFakeKeyEvent(display_, shift, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    if (needsShift(character)) XTestFakeKeyEvent(display_, shift, False, CurrentTime);
  }
  XSync(display_, False);
}

void ProgramInput::close() {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window_;
  // With only_if_exists False, XInternAtom creates the atom when the server lacks it.
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  // For WM_PROTOCOLS, data.l[0] names the protocol asked for and data.l[1] gives its timestamp,
  // and format 32 makes the data longs.
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With no propagation and an empty event mask, the event goes to the client that created the
  // window, which is the program itself.
  XSendEvent(display_, window_, False, NoEventMask, &event);
  XSync(display_, False);
}

}  // namespace vandrelle::testkit
