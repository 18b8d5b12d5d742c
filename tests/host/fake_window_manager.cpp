/*
 * Makes clients on the test's X server see a running EWMH window manager where none exists: an
 * off-screen 1×1 check window points to itself and carries the given name, and the root window
 * points to it until the destructor removes that pointer.
 */
#include "tests/host/fake_window_manager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <stdexcept>

namespace vandrelle::testkit {
namespace {

// Replaces `name` on `target` with a single 32-bit WINDOW item, which Xlib reads from a long just
// as Window is stored.
void setWindowProperty(Display* display, Window target, const char* name, Window value) {
  XChangeProperty(display, target, XInternAtom(display, name, False), XA_WINDOW, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&value), 1);
}

}  // namespace

FakeWindowManager::FakeWindowManager(const std::string& name) : display_(XOpenDisplay(nullptr)) {
  if (!display_) throw std::runtime_error("No X display for the fake window manager");
  const Window root = DefaultRootWindow(display_);
  checkWindow_ = XCreateSimpleWindow(display_, root, -10, -10, 1, 1, 0, 0, 0);
  setWindowProperty(display_, checkWindow_, "_NET_SUPPORTING_WM_CHECK", checkWindow_);
  XChangeProperty(display_, checkWindow_, XInternAtom(display_, "_NET_WM_NAME", False),
                  XInternAtom(display_, "UTF8_STRING", False), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(name.data()), static_cast<int>(name.size()));
  // The root is pointed at the check window last, so a client that follows it finds the check
  // window already complete.
  setWindowProperty(display_, root, "_NET_SUPPORTING_WM_CHECK", checkWindow_);
  // Waits until the server has applied every change, so the announcement stands once the
  // constructor returns.
  XSync(display_, False);
}

FakeWindowManager::~FakeWindowManager() {
  XDeleteProperty(display_, DefaultRootWindow(display_), XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False));
  XDestroyWindow(display_, checkWindow_);
  XCloseDisplay(display_);
}

}  // namespace vandrelle::testkit
