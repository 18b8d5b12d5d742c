/*
 * Builds and opens the sheet that edits a savings goal, and turns its fields into two writes.
 * showEditGoalSheet gathers the accounts on offer, the stored configuration and the base currency,
 * creates the managed panel, and gives it the route of the pushed sheet. Enter in any field and
 * the button all call submit. It validates the fields, then queues the goal update followed by the
 * configuration save in one SheetWrite.
 */
#include "app/screens/budgeting/edit_goal_sheet.h"

#include "app/providers/exchange_rate_provider.h"
#include "app/providers/providers.h"
#include "app/screens/budgeting/planning_money_field.h"
#include "app/screens/budgeting/planning_sheet_rules.h"
#include "app/screens/transactions/transaction_sheet_frame.h"
#include "app/services/ledger/database_service.h"
#include "app/services/planning/goal_service.h"
#include "platform/format/fixed_decimals.h"
#include "platform/text/white_space_trim.h"

namespace vandrelle {
EditGoalPanel::EditGoalPanel(const ScreenContext& context, SavingsGoal goal, std::vector<Account> offered,
                             std::optional<GoalConfig> config, const std::string& baseCurrency)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 16),
      goal_(std::move(goal)),
      opened_(std::move(config)),
      write_(context.modalHost()),
      name_("goal_name", "Goal Name", goal_.name(), {.onSubmit = [this] { submit(); }}),
      target_("goal_target", "Target Amount", formatFixed(goal_.targetAmount(), 0),
              moneyField(baseCurrency, [this] { submit(); })),
      date_(context.modalHost(), goal_.targetDate(), &EditGoalPanel::pickerDays),
      link_(std::move(offered), baseCurrency, [this] { submit(); }),
      save_([this] { submit(); }, "Save Changes") {
  set_name("edit_goal");
  save_.set_name("save_goal");
  for (Gtk::Widget* part : std::initializer_list<Gtk::Widget*>{&name_, &target_, &date_, &link_, &save_})
    pack_start(*part, Gtk::PACK_SHRINK);
  show_all();
  // Called after show_all, so show_all does not override any visibility that the link's show sets;
  // a configuration that could not be read shows as an empty GoalConfig.
  link_.show(opened_.value_or(GoalConfig{}));
}

// Example: with no date and now at day N, the picker opens on N+365 and offers days N−365 to
// N+3650.
GoalDateTile::PickerDays EditGoalPanel::pickerDays(LocalDateTime now, const std::optional<LocalDateTime>& date) {
  return {.shownFirst = date.value_or(now + GoalDateTile::kYear),
          .first = now - GoalDateTile::kYear,
          .last = now + GoalDateTile::kReach};
}

// Without a linked account, an empty configuration is saved in place of any stored one. With a
// link, the last automatic saving date is carried over from the configuration read at opening; a
// goal that had none starts from now.
GoalConfig EditGoalPanel::configToSave() const {
  if (!link_.linkedId()) return GoalConfig{};
  const std::optional<LocalDateTime> last = opened_ ? opened_->lastAutoSaveDate : std::nullopt;
  return link_.linkedConfig(last.value_or(Clock::now()));
}

void EditGoalPanel::submit() {
  const std::string name(trimWhiteSpace(name_.text()));
  const auto target = target_.amountAboveZeroOrRefuse();
  // Both fields are checked before returning, so one press refuses an empty name and a bad target
  // together.
  if (name.empty()) name_.refuse("");
  if (name.empty() || !target) return;
  const SavingsGoal edited = goal_.copyWith({.name = name, .targetAmount = *target, .targetDate = date_.date()});
  // configToSave runs now and its result is captured, so the queued writes need nothing from the
  // panel when they run.
  write_.start({[edited] { return DatabaseService::updateSavingsGoal(edited); },
                [id = goal_.id(), config = configToSave()] { return GoalService::saveConfig(id, config); }},
               "Error saving savings goal: ");
}

void showEditGoalSheet(const ScreenContext& context, const SavingsGoal& goal) {
  ProviderContainer& container = context.container();
  const auto& accounts = container.read(accountsProvider);
  // Without account data the sheet still opens, just with no accounts to link.
  auto offered = accounts.hasValue() ? planning_sheet_rules::goalAccounts(accounts.value()) : std::vector<Account>{};
  auto* panel = Gtk::manage(new EditGoalPanel(context, goal, std::move(offered), GoalService::getConfig(goal.id()),
                                              container.read(baseCurrencyProvider)));
  panel->setRoute(pushTransactionSheet(context.modalHost(), *panel, "Edit Savings Goal"));
}

}  // namespace vandrelle
