/*
 * Builds the "New Savings Goal" panel and saves its fields as one or two write steps. The goal id
 * is drawn once in the constructor and reused by goalToSave and by the configuration step, so
 * every press writes under the same id. submit checks the name and the target, marking each field
 * that fails. It then takes the record from goalToSave, adds the link configuration only when an
 * account is linked, and hands the steps to the SheetWrite, which invalidates the container when
 * done. showNewGoalSheet filters the accounts, creates the panel and hands it the pushed sheet's
 * route.
 */
#include "app/screens/budgeting/new_goal_sheet.h"

#include "app/providers/exchange_rate_provider.h"
#include "app/providers/providers.h"
#include "app/screens/budgeting/planning_money_field.h"
#include "app/screens/budgeting/planning_sheet_rules.h"
#include "app/screens/transactions/transaction_sheet_frame.h"
#include "app/services/ledger/database_service.h"
#include "app/services/planning/goal_service.h"
#include "platform/text/white_space_trim.h"
#include "platform/uuid/uuid.h"

namespace vandrelle {
namespace {

namespace rules = planning_sheet_rules;

}  // namespace

NewGoalPanel::NewGoalPanel(const ScreenContext& context, std::vector<Account> accounts, std::string baseCurrency)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 16),
      context_(context),
      baseCurrency_(std::move(baseCurrency)),
      goalId_(newUuid()),
      write_(context.modalHost()),
      name_("goal_name", "Goal Name", "", {.onSubmit = [this] { submit(); }}),
      target_("goal_target", "Target Amount", "", moneyField(baseCurrency_, [this] { submit(); })),
      saved_("goal_saved", "Already Saved", "0", moneyField(baseCurrency_, [this] { submit(); })),
      date_(context.modalHost(), std::nullopt,
            [](LocalDateTime now, const std::optional<LocalDateTime>&) {
              // The picker opens a year ahead and allows no day before now and none past
              // pickerLast; the date already chosen is not consulted.
              return GoalDateTile::PickerDays{.shownFirst = pickerOpening(now), .first = now, .last = pickerLast(now)};
            }),
      link_(std::move(accounts), baseCurrency_, [this] { submit(); }),
      create_([this] { submit(); }, "Create Goal") {
  set_name("new_goal");
  name_.entry().set_placeholder_text("e.g. Emergency Fund");
  create_.set_name("create_goal");
  // The packing order is the sheet's top-to-bottom order.
  for (Gtk::Widget* part : std::initializer_list<Gtk::Widget*>{&name_, &target_, &saved_, &date_, &link_, &create_})
    pack_start(*part, Gtk::PACK_SHRINK);
  show_all();
}

LocalDateTime NewGoalPanel::pickerOpening(LocalDateTime now) { return now + GoalDateTile::kYear; }

LocalDateTime NewGoalPanel::pickerLast(LocalDateTime now) { return now + GoalDateTile::kReach; }

std::optional<SavingsGoal> NewGoalPanel::goalToSave() const {
  // Trimming makes a name of only spaces count as blank, and the trimmed form is what gets stored.
  const std::string name(trimWhiteSpace(name_.text()));
  const double target = rules::moneyAmount(target_.text());
  // Written as !(target > 0) so that a NaN target, which compares false with everything, is
  // refused too.
  if (name.empty() || !(target > 0)) return std::nullopt;
  return SavingsGoal({.id = goalId_,
                      .name = name,
                      .targetAmount = target,
                      .currentAmount = rules::moneyAmount(saved_.text()),
                      .targetDate = date_.date(),
                      .currency = baseCurrency_,
                      .colorValue = rules::goalColor(name),
                      .iconCodePoint = rules::kGoalIcon});
}

void NewGoalPanel::submit() {
  // "Already Saved" counts as 0 when it is no number; a blank name or the
  // target stops the save.
  const bool named = !trimWhiteSpace(name_.text()).empty();
  // The name is marked before the target is checked, and the target check runs first in the
  // condition, so a blank name and a bad target are both refused on the same press.
  if (!named) name_.refuse("");
  if (!target_.amountAboveZeroOrRefuse() || !named) return;
  const auto goal = goalToSave();
  if (!goal) return;
  std::vector<AwaitedStep> steps = {[goal = *goal] { return DatabaseService::insertSavingsGoal(goal); }};
  // The configuration step is listed after the goal's insert and is stamped with the time of the
  // press through Clock::now().
  if (link_.linkedId())
    steps.push_back([id = goalId_, config = link_.linkedConfig(Clock::now())] {
      return GoalService::saveConfig(id, config);
    });
  write_.start(std::move(steps), "Error saving savings goal: ",
               [&container = context_.container()] { invalidateAll(container); });
}

void showNewGoalSheet(const ScreenContext& context) {
  const auto& accounts = context.container().read(accountsProvider);
  // While the accounts have no data the sheet offers no account to link.
  auto offered = accounts.hasValue() ? rules::goalAccounts(accounts.value()) : std::vector<Account>{};
  const std::string currency = context.container().read(baseCurrencyProvider);
  auto* panel = Gtk::manage(new NewGoalPanel(context, std::move(offered), currency));
  panel->setRoute(pushTransactionSheet(context.modalHost(), *panel, "New Savings Goal"));
}

}  // namespace vandrelle
