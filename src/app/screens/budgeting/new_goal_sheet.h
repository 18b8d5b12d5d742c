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
#include "app/widgets/labeled_text_field.h"
#include "app/widgets/primary_button.h"
#include "platform/clock/clock.h"
#include "platform/ui/modal_host.h"

namespace vandrelle {

// The body of the "New Savings Goal" sheet, top to bottom: "Goal Name" (hint
// "e.g. Emergency Fund"), "Target Amount" and "Already Saved" ("0") with
// the base currency's symbol, the date tile ("Set Target Date (optional)" or
// "Target: Mar 5, 2027"), the heading "Auto-Save & Lock", "Link Account
// (Locks Funds)" ("None", then the accounts a goal may be linked to) with
// the line "Funds must be present in this account", and, only while an
// account is linked, "Auto-Save Amount" beside "Frequency" ("None",
// "Daily", "Weekly", "Monthly"); then "Create Goal".
//
// The date tile opens the date picker on the day a year from now, with the
// days from today to 3650 days from now; a cancelled picker keeps the date.
//
// "Create Goal" does nothing unless the trimmed name is not empty and the
// target reads as a number above 0. Otherwise it stores the goal ("Already
// Saved" that is not a number is 0; the base currency; the palette colour of
// the name's length; icon 58713) and then, only with a linked account, its
// configuration (the account, the auto-save amount or none, the frequency
// or none, and now as the last saving); then invalidateAll, and the sheet
// closes if it is still open. The goal's id is chosen when the sheet opens,
// so pressing again after a failed configuration write replaces the stored
// goal instead of adding a second one. A failed write leaves the sheet open
// without a message (logged once).
//
// Children named "new_goal", "goal_name", "goal_target", "goal_saved",
// "goal_date_row", "goal_link", "goal_link_note", "goal_auto_save_row",
// "goal_auto_save", "goal_frequency", "create_goal".
// Threads: main loop only.
class NewGoalPanel : public Gtk::Box {
 public:
  NewGoalPanel(const ScreenContext& context, std::vector<Account> accounts, std::string baseCurrency);

  void setRoute(ModalHost::RouteId route) { write_.setRoute(route); }
  void submit();

  const std::string& goalId() const { return goalId_; }
  const std::optional<LocalDateTime>& targetDate() const { return date_.date(); }

  // The date picker's limits and first shown day around `now`.
  static LocalDateTime pickerOpening(LocalDateTime now);
  static LocalDateTime pickerLast(LocalDateTime now);

 private:
  std::optional<SavingsGoal> goalToSave() const;

  const ScreenContext& context_;
  std::string baseCurrency_;
  const std::string goalId_;
  SheetWrite write_;

  // Widgets
  LabeledTextField name_;
  LabeledTextField target_;
  LabeledTextField saved_;
  GoalDateTile date_;
  GoalLinkFields link_;
  PrimaryButton create_;
};

// Opens the sheet over the page with the accounts of
// planning_sheet_rules::goalAccounts (none while the accounts have no data)
// and the base currency.
void showNewGoalSheet(const ScreenContext& context);

}  // namespace vandrelle
