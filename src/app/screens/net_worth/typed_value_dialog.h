#pragma once

#include <gtkmm/box.h>
#include <gtkmm/entry.h>

#include <optional>
#include <string>

#include "platform/async/task.h"
#include "platform/ui/modal_host.h"

namespace vandrelle {

// What the dialog asks for: its title, the value it starts from, and the
// range a typed number is clamped to.
struct TypedValueRequest {
  std::string title;
  double current = 0;
  double min = 0;
  double max = 0;
};

// The dialog in which an assumption is typed instead of slid: the title, one
// field with the hint "Enter value" holding the current value with two
// decimals (selected, with the keyboard focus; only digits, "." and, where
// the range reaches below 0, a sign go in), "Cancel" and "Apply". "Apply"
// (or Enter) answers with the number clamped to the range; text that is not
// a number closes the dialog without an answer, as "Cancel" does.
//
// Children named "typed_value_dialog", "typed_value_title", "typed_value_entry",
// "typed_value_cancel", "typed_value_apply".
// Threads: main loop only.
class TypedValuePanel : public Gtk::Box {
 public:
  TypedValuePanel(ModalAnswer<double> answer, TypedValueRequest request);

  void apply();
  Gtk::Entry& entry() { return entry_; }

 private:
  ModalAnswer<double> answer_;
  TypedValueRequest request_;

  // Widgets
  Gtk::Entry entry_;
  Gtk::Box buttons_{Gtk::ORIENTATION_HORIZONTAL, 8};
};

// Opens the dialog; the task gives the clamped value, or none when the
// dialog was cancelled, dismissed or given no number.
Task<std::optional<double>> showTypedValueDialog(ModalHost& host, TypedValueRequest request);

}  // namespace vandrelle
