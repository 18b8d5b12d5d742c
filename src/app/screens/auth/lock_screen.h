#pragma once

#include <gtkmm/box.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include <functional>
#include <memory>
#include <string>

#include "app/widgets/primary_button.h"
#include "platform/async/liveness.h"
#include "platform/ui/dropped_widgets.h"

namespace vandrelle {

// The app lock, the application's first page. With the lock on (preference
// `biometric_enabled` exactly "true") it asks for device authentication and
// shows its closed view until the user is in; then, and at once with the
// lock off or no device authentication at all (Linux), it shows its child,
// made by `makeChild`, in its own place for the rest of its life.
//
// The flow's first two steps run in the constructor, so with the lock off
// the first thing drawn is the child.
//
// Widgets named "lock_view", "lock_title", "lock_failure", "lock_spinner",
// "unlock_button".
//
// Threads: main loop only.
class LockScreen : public Gtk::EventBox {
 public:
  static constexpr char kTitle[] = "Vandrelle is Locked";
  static constexpr char kFailureText[] = "Authentication failed. Please try again.";

  explicit LockScreen(std::function<Gtk::Widget*()> makeChild);

  bool isOpen() const { return open_; }
  bool isBusy() const { return busy_; }
  const std::string& failureText() const { return failureText_; }
  // The child shown once open; null before.
  Gtk::Widget* child() { return open_ ? get_child() : nullptr; }
  // Puts a new child from `makeChild` in place of the shown one; only once open.
  void replaceChild();

 private:
  // Lock flow
  void authenticate();
  void onSupportKnown(bool supported);
  void onAnswer(bool granted);
  void fail();
  void openLock();

  // Rebuild from state
  void showState();

  std::function<Gtk::Widget*()> makeChild_;
  bool open_ = false;
  bool busy_ = false;
  std::string failureText_;
  DroppedWidgets dropped_;  // the children replaced

  // Widgets (of the closed view)
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 16};
  Gtk::Label title_{kTitle};
  Gtk::Label failure_;
  Gtk::Spinner spinner_;
  PrimaryButton unlock_;

  Liveness liveness_;
};

}  // namespace vandrelle
