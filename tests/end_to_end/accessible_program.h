#pragma once

#include <string>

typedef struct _AtspiAccessible AtspiAccessible;

namespace vandrelle::testkit {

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
  AccessibleProgram(const AccessibleProgram&) = delete;
  AccessibleProgram& operator=(const AccessibleProgram&) = delete;

  // Whether an element with exactly this name is in the tree now.
  bool shows(const std::string& name) const;
  // Does the first action of the first element with this name that has one;
  // false when there is none.
  bool press(const std::string& name) const;
  // The name of the element that has the keyboard focus now; empty when none
  // has it (or it has no name).
  std::string focusedName() const;
  // Every non-empty name in the tree, one a line and indented by depth, for
  // failure messages.
  std::string outline() const;

 private:
  // The program's root, or null while it has not registered; the caller
  // unrefs it.
  AtspiAccessible* application() const;

  std::string applicationName_;
};

}  // namespace vandrelle::testkit
