#pragma once

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/models/account.h"
#include "app/services/planning/goal_config.h"
#include "app/widgets/labeled_drop_down.h"
#include "app/widgets/labeled_text_field.h"

namespace vandrelle {

// The account link of the goal sheets: the heading "Auto-Save & Lock", "Link
// Account (Locks Funds)" ("None", then the offered accounts by name) with
// the line "Funds must be present in this account", and, only while an
// account is linked, "Auto-Save Amount" (a money field) beside "Frequency"
// ("None", "Daily", "Weekly", "Monthly"). Choosing "None" unlinks and hides
// the row again.
//
// Children named "goal_auto_save_heading", "goal_link", "goal_link_note",
// "goal_auto_save_row", "goal_auto_save", "goal_frequency".
// Threads: main loop only.
class GoalLinkFields : public Gtk::Box {
 public:
  // `onSubmit` is the sheet's action, run by Enter in the amount.
  GoalLinkFields(std::vector<Account> offered, const std::string& currency, std::function<void()> onSubmit);

  // Shows a stored configuration: its account when one is offered, else
  // "None" (the link and the row stay while the configuration names an
  // account, offered or not), its amount as plain decimal text ("50.0") and
  // its frequency.
  void show(const GoalConfig& config);

  const std::optional<std::string>& linkedId() const { return linkedId_; }
  // The configuration for the linked account, with `lastAutoSave`; only
  // while linked.
  GoalConfig linkedConfig(LocalDateTime lastAutoSave) const;

 private:
  // Signal handlers
  void onLinkChosen(std::size_t position);

  std::vector<Account> offered_;
  std::optional<std::string> linkedId_;
  std::optional<std::string> frequency_;

  // Widgets
  Gtk::Label heading_;
  LabeledDropDown link_;
  Gtk::Label note_;
  Gtk::Box autoSaveRow_{Gtk::ORIENTATION_HORIZONTAL, 12};
  LabeledTextField autoSave_;
  LabeledDropDown frequencyField_;
};

}  // namespace vandrelle
