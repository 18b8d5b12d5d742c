#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>

#include <functional>
#include <optional>
#include <string>

#include "app/widgets/material_icon.h"

namespace vandrelle {

// A form's text input: the label above an entry, an optional prefix (such as
// "€ ") shown inside the field before the text, and a message below it when
// the form refuses the text. Enter in the entry runs `onSubmit`, the form's
// main action. The label is the entry's accessible name.
//
// An e-mail field has the e-mail input purpose and no spell-check. A secret
// field shows bullets until its eye button, inside the field's end, reveals
// the text; the button is named by what it does ("Show Password", "Hide
// Password" for the label "Password"). A secret field empties itself when
// destroyed, so no password outlives its form.
//
// Children named "<name>_entry", "<name>_label", "<name>_error" and, when
// secret, "<name>_eye" for the `name` given.
//
// Threads: main loop only.
class LabeledTextField : public Gtk::Box {
 public:
  struct Options {
    std::string prefix{};
    bool numeric = false;  // a decimal number: digits input purpose
    std::function<void()> onSubmit{};
    std::function<void(const std::string&)> onChanged{};
    bool email = false;
    bool secret = false;
  };

  static constexpr int kLabelGap = 4;  // between the label and the box

  LabeledTextField(const std::string& name, const std::string& label, const std::string& text, Options options);
  ~LabeledTextField() override;

  std::string text() const { return entry_.get_text(); }
  void setText(const std::string& text) { entry_.set_text(text); }
  Gtk::Entry& entry() { return entry_; }
  // Shows `widget` inside the box at its end, the text kept clear of it (the
  // secret field's eye; a look-up's spinner).
  void placeInsideEnd(Gtk::Widget& widget);
  // The label above the box, for rows that line other boxes up with it.
  Gtk::Label& label() { return label_; }

  // The message under the field, with the invalid look; empty hides both.
  void setError(const std::string& message);
  std::string error() const { return error_.get_text(); }
  bool isRefused() const { return refused_; }
  bool isNumeric() const { return options_.numeric; }

  static constexpr char kNotANumber[] = "Enter a number, such as 12.50";
  // Marks the field as the one that stopped a press: the invalid look, with
  // `hint` under it (none when empty: a blank required field needs no
  // words), until the text changes. The text stays as typed.
  void refuse(const std::string& hint);
  // At a press, for a number field: the number the text reads as (readNumber:
  // "." the only decimal separator), or none after refuse(hint).
  std::optional<double> numberOrRefuse(const std::string& hint = kNotANumber);
  static constexpr char kNotAboveZero[] = "Enter an amount above 0";
  // The same for an amount that must be above 0.
  std::optional<double> amountAboveZeroOrRefuse();

  bool isTextHidden() const { return !entry_.get_visibility(); }

 private:
  void showTextHidden(bool hidden);
  void showRefusal(bool refused, const std::string& message);

  std::string labelText_;
  bool refused_ = false;
  Options options_;
  bool refusedUntilChanged_ = false;

  // Widgets
  Gtk::Label label_;
  Gtk::Box frame_;
  Gtk::Label prefix_;
  Gtk::Overlay entryOverlay_;
  Gtk::Entry entry_;
  Gtk::Button eye_;
  MaterialIcon eyeIcon_;
  Gtk::Label error_;
};

}  // namespace vandrelle
