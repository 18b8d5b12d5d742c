#pragma once

#include <gtkmm/box.h>

#include <optional>
#include <string>
#include <vector>

#include "app/models/account.h"
#include "app/models/savings_goal.h"
#include "app/screen_context.h"
#include "app/screens/budgeting/goal_date_tile.h"
#include "app/screens/budgeting/goal_link_fields.h"
#include "app/screens/budgeting/sheet_write.h"
#include "app/services/planning/goal_config.h"
#include "app/widgets/labeled_text_field.h"
#include "app/widgets/primary_button.h"

namespace vandrelle {

// The body of the "Edit Savings Goal" sheet, top to bottom: "Goal Name" and
// "Target Amount" (the target rounded to a whole number) holding the goal's
// values, the date tile, the account link of GoalLinkFields showing the
// goal's stored configuration (none when it has none or it cannot be read),
// and "Save Changes". The saved amount is not edited here.
//
// The date tile opens the picker on the target date (a year from now without
// one), with the days from 365 days ago to 3650 days ahead, widened to hold
// the target date.
//
// "Save Changes" (or Enter) does nothing unless the trimmed name is not
// empty and the target reads as a number above 0. Otherwise it stores the
// goal with the new name, target and date (a goal keeps its date when none
// is chosen), then the configuration: an empty one without a linked
// account; with one, that account, the auto-save amount or none, the
// frequency or none, and the last automatic saving of the configuration
// read at opening, or now when it had none. Then the sheet closes if it is
// still open; the cards follow the store's query stream. A failed write
// leaves the sheet open without a message (logged once).
//
// Children named "edit_goal", "goal_name", "goal_target", "goal_date_row",
// the link's children, "save_goal".
// Threads: main loop only.
class EditGoalPanel : public Gtk::Box {
 public:
  EditGoalPanel(const ScreenContext& context, SavingsGoal goal, std::vector<Account> offered,
                std::optional<GoalConfig> config, const std::string& baseCurrency);

  void setRoute(ModalHost::RouteId route) { write_.setRoute(route); }
  void submit();

  const std::optional<LocalDateTime>& targetDate() const { return date_.date(); }

  // The date picker's days for a goal dated `date`, around `now`.
  static GoalDateTile::PickerDays pickerDays(LocalDateTime now, const std::optional<LocalDateTime>& date);

 private:
  GoalConfig configToSave() const;

  SavingsGoal goal_;
  std::optional<GoalConfig> opened_;
  SheetWrite write_;

  // Widgets
  LabeledTextField name_;
  LabeledTextField target_;
  GoalDateTile date_;
  GoalLinkFields link_;
  PrimaryButton save_;
};

// Opens the sheet for `goal` over the page: the accounts of
// planning_sheet_rules::goalAccounts (none while the accounts have no data),
// GoalService::getConfig of the goal and the base currency.
void showEditGoalSheet(const ScreenContext& context, const SavingsGoal& goal);

}  // namespace vandrelle
