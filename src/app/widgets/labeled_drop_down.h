#pragma once

#include <gtkmm/box.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/label.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vandrelle {

// A form's choice among named entries: the label above a drop-down. Entries
// are told apart by position, so two may carry the same name; the field may
// show none of them. Choosing an entry hands its position to `onChosen`;
// setting the entries or the shown one from code does not. The label is the
// drop-down's accessible name.
//
// Children named "<name>" (the drop-down) and "<name>_label".
//
// Threads: main loop only.
class LabeledDropDown : public Gtk::Box {
 public:
  LabeledDropDown(const std::string& name, const std::string& label, std::function<void(std::size_t)> onChosen);

  // Replaces the entries and shows `shown` (none shows an empty field).
  void setEntries(const std::vector<std::string>& names, std::optional<std::size_t> shown);
  void show(std::optional<std::size_t> position);
  // As the user's choice: shows the entry and reports it.
  void choose(std::size_t position);

  std::optional<std::size_t> shownPosition() const;
  std::vector<std::string> entries() const { return names_; }
  Gtk::ComboBoxText& comboBox() { return combo_; }

 private:
  std::function<void(std::size_t)> onChosen_;
  std::vector<std::string> names_;
  bool settingFromCode_ = false;

  // Widgets
  Gtk::Label label_;
  Gtk::ComboBoxText combo_;
};

}  // namespace vandrelle
