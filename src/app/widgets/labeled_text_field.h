#pragma once

#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include <functional>
#include <string>

namespace vandrelle {

// A form's text input: the label above an entry, an optional prefix (such as
// "€ ") shown inside the field before the text. Enter in the entry runs
// `onSubmit`, the form's main action. The label is the entry's accessible
// name.
//
// Children named "<name>_entry" and "<name>_label" for the `name` given.
//
// Threads: main loop only.
class LabeledTextField : public Gtk::Box {
 public:
  struct Options {
    std::string prefix{};
    bool numeric = false;  // a decimal number: digits input purpose
    std::function<void()> onSubmit{};
    std::function<void(const std::string&)> onChanged{};
  };

  LabeledTextField(const std::string& name, const std::string& label, const std::string& text, Options options);

  std::string text() const { return entry_.get_text(); }
  void setText(const std::string& text) { entry_.set_text(text); }
  Gtk::Entry& entry() { return entry_; }

 private:
  Options options_;

  // Widgets
  Gtk::Label label_;
  Gtk::Box frame_;
  Gtk::Label prefix_;
  Gtk::Entry entry_;
};

}  // namespace vandrelle
