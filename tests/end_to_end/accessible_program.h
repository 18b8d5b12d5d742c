#pragma once

#include <optional>
#include <string>

typedef struct _AtspiAccessible AtspiAccessible;
typedef struct _AtspiEventListener AtspiEventListener;

namespace vandrelle::testkit {

struct AccessibleBox {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct AccessibleScroller {
  AccessibleBox box;
  // The sum of its scroll bars' values: it changes whenever the view moves.
  double position = 0;
};

// The widget tree that a running program publishes on the accessibility bus
// of the session bus this process uses, read as a screen reader reads it:
// elements are found by their accessible names and pressed through their
// first action.
//
// Threads: the test's thread; each call asks the program over D-Bus.
class AccessibleProgram {
 public:
  // `applicationName` is the name the program registers (its application id).
  explicit AccessibleProgram(std::string applicationName);
  ~AccessibleProgram();
  AccessibleProgram(const AccessibleProgram&) = delete;
  AccessibleProgram& operator=(const AccessibleProgram&) = delete;

  // Whether an element with exactly this name is in the tree now.
  bool shows(const std::string& name) const;
  // Does the first action of the first element with this name that has one;
  // false when there is none.
  bool press(const std::string& name) const;
  // The part of the screen where the last element with this name (the
  // topmost, as sheets and pop-ups come after the page) is drawn: its box
  // cut to the boxes of the elements around it, so what a scroller hides is
  // left out. None while no such element shows there. GTK reports the place
  // of an element that its scroller has moved out of view as -2^31.
  std::optional<AccessibleBox> visibleBoxOf(const std::string& name) const;
  // The scroller around the last element with this name, for wheel steps
  // that bring it into view; none when it has no scroller.
  std::optional<AccessibleScroller> scrollerAround(const std::string& name) const;
  // Whether a showing element with this name is selected (a list's row
  // under its cursor).
  bool isSelected(const std::string& name) const;
  // The name of the element that has the keyboard focus now; empty when none
  // has it (or it has no name). The tree is searched first; an element that
  // takes the focus without being listed among its parent's children (a
  // drop-down's button) is found through the bus's focus events, as a screen
  // reader finds it.
  std::string focusedName() const;
  // Every non-empty name in the tree, one a line and indented by depth, for
  // failure messages.
  std::string outline() const;

 private:
  // The program's root, or null while it has not registered; the caller
  // unrefs it.
  AtspiAccessible* application() const;

  std::string applicationName_;
  AtspiEventListener* focusListener_ = nullptr;
  // The element that last took the focus, or null; owns a reference.
  AtspiAccessible* focused_ = nullptr;
};

}  // namespace vandrelle::testkit
