/*
 * Pairs a label with a ComboBoxText and keeps the entry names in names_ so that positions can be
 * checked against them. The changed signal reaches onChosen only while settingFromCode_ is false.
 * So setEntries and show change the combo silently, while choose, which sets the combo with the
 * flag clear, reports like a user's choice.
 */
#include "app/widgets/labeled_drop_down.h"

#include "app/widgets/drop_down_focus_name.h"
#include "app/widgets/drop_down_popup.h"

namespace vandrelle {

LabeledDropDown::LabeledDropDown(const std::string& name, const std::string& label,
                                 std::function<void(std::size_t)> onChosen)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 4), onChosen_(std::move(onChosen)), label_(label) {
  label_.set_name(name + "_label");
  label_.get_style_context()->add_class("field-label");
  label_.set_xalign(0);
  label_.set_mnemonic_widget(combo_);
  pack_start(label_, Gtk::PACK_SHRINK);
  combo_.set_name(name);
  combo_.get_style_context()->add_class("form-drop-down");
  combo_.get_accessible()->set_name(label);
  nameFocusedPartOf(combo_, label);
  openListBelowField(combo_);
  combo_.signal_changed().connect([this] {
    if (settingFromCode_) return;
    if (const auto position = shownPosition(); position && onChosen_) onChosen_(*position);
  });
  pack_start(combo_, Gtk::PACK_SHRINK);
  show_all();
}

void LabeledDropDown::setEntries(const std::vector<std::string>& names, std::optional<std::size_t> shown) {
  settingFromCode_ = true;
  names_ = names;
  // Any changed signal raised while the entries are rebuilt is muted by the flag, so onChosen
  // never sees a half-filled list.
  combo_.remove_all();
  for (const auto& entry : names_) combo_.append(entry);
  settingFromCode_ = false;
  show(shown);
}

void LabeledDropDown::show(std::optional<std::size_t> position) {
  settingFromCode_ = true;
  // An out-of-range position, such as 5 with 3 entries, shows an empty field (-1) instead of
  // failing.
  combo_.set_active(position && *position < names_.size() ? static_cast<int>(*position) : -1);
  settingFromCode_ = false;
}

void LabeledDropDown::choose(std::size_t position) {
  // An out-of-range position is ignored without reporting. Otherwise, set_active with the flag
  // clear lets the changed handler call onChosen.
  if (position >= names_.size()) return;
  combo_.set_active(static_cast<int>(position));
}

std::optional<std::size_t> LabeledDropDown::shownPosition() const {
  // A row number of -1 means the field shows no entry.
  const int active = combo_.get_active_row_number();
  if (active < 0) return std::nullopt;
  return static_cast<std::size_t>(active);
}

}  // namespace vandrelle
