#pragma once

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/revealer.h>

#include <chrono>
#include <deque>
#include <optional>
#include <string>

namespace vandrelle {

enum class SnackBarStyle {
  plain,     // across the bottom edge
  floating,  // inset from the edges, rounded corners
};

// What the message reports; floating messages are coloured by it.
enum class SnackBarTone {
  neutral,
  done,         // the action completed
  nothingToDo,  // the action had nothing to do
  failed,
};

struct SnackBar {
  std::string message;
  SnackBarStyle style = SnackBarStyle::plain;
  SnackBarTone tone = SnackBarTone::neutral;
  std::chrono::milliseconds duration{4000};
  // How far above the bottom edge (and its bar) the message shows: a sheet
  // lifts its messages above its own top edge, so they cover none of it.
  int lift = 0;
};

// Shows snack bars at the bottom of the window one at a time, in the order
// they were asked for. The style sheet colours them by the classes
// "snack-bar", "floating" and "tone-done" / "tone-nothing-to-do" /
// "tone-failed".
//
// Threads: main loop only. A message's timer ends with the host. Widgets named:
// "snack_bar", "snack_bar_message".
class SnackBarHost : public Gtk::Revealer {
 public:
  SnackBarHost();

  void show(SnackBar snackBar);
  // Keeps messages clear of a bar along the bottom edge (the navigation bar).
  void setBottomInset(int height);
  // Hides the shown message early; the next one follows.
  void dismissCurrent();

  const std::optional<SnackBar>& current() const { return current_; }
  std::size_t queued() const { return queue_.size(); }

 private:
  void showNext();
  void onShownLongEnough();
  void onHidden();

  std::deque<SnackBar> queue_;
  std::optional<SnackBar> current_;
  sigc::connection timer_;
  int bottomInset_ = 0;

  // Widgets
  Gtk::Box bar_;
  Gtk::Label message_;
};

}  // namespace vandrelle
