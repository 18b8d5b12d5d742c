/*
 * The pills write budgetingTabProvider, and a watch on that provider rebuilds the content through
 * showTab, so the provider alone decides the tab. showTab replaces the tab widget, clears the
 * typed pointers and subscribes only to the providers the new tab needs. Each watch callback reads
 * the providers fresh and pushes them into the shown tab through a show…Inputs method, which
 * returns at once when its tab is not shown. The floating button dispatches on tab_ to a sheet.
 * GoalAutomation is created with the page and lives as long as it.
 */
#include "app/screens/budgeting/budgeting_screen.h"

#include "app/providers/providers.h"
#include "app/screen_context.h"
#include "app/screens/budgeting/budgets_tab.h"
#include "app/screens/budgeting/goals_tab.h"
#include "app/screens/budgeting/new_budget_sheet.h"
#include "app/screens/budgeting/new_goal_sheet.h"
#include "app/screens/budgeting/overview_tab.h"
#include "app/screens/budgeting/planning_sheet_rules.h"
#include "app/screens/budgeting/transactions_tab.h"
#include "app/screens/transactions/add_transaction_sheet.h"
#include "app/widgets/floating_add_button.h"

namespace vandrelle {
namespace {

enum Tab { kOverview = 0, kBudgets = 1, kTransactions = 2, kGoals = 3 };
constexpr const char* kTabNames[] = {"Overview", "Budgets", "Transactions", "Goals"};
// What the floating button adds on each tab (none on the overview).
constexpr const char* kAddNames[] = {"", "New Budget", "Add Transaction", "New Savings Goal"};

}  // namespace

BudgetingScreen::BudgetingScreen(const ScreenContext& context)
    : TabbedPage({.name = "budgeting_screen",
                  .title = "Budgeting",
                  .subtitle = "Plan, track and review your spending in one place.",
                  .subtitleName = "budgeting_subtitle",
                  .tabsName = "budgeting_tabs",
                  .tabs = {std::begin(kTabNames), std::end(kTabNames)},
                  .contentName = "budgeting_tab_content"},
                 0,
                 [this](std::size_t position) {
                   // Choosing a pill only writes the provider; the watch set up in the constructor
                   // then calls showTab.
                   budgetingTabProvider.notifierIn(context_.container()).setState(static_cast<int>(position));
                 }),
      context_(context),
      automation_(std::make_unique<GoalAutomation>(context.container())) {
  ProviderContainer& container = context.container();
  tabWatch_ = container.watch(budgetingTabProvider, [this] { showTab(); });
  // Called once directly so the page shows the provider's current tab as soon as it is built.
  showTab();
}

// Only the inputs of the tab shown are followed: on a large ledger the
// overview's twelve-month report alone would hold the store for longer than
// the transaction list takes to arrive.
void BudgetingScreen::followInputsOf(int tab) {
  ProviderContainer& container = context_.container();
  // Every connection is reset before any new watch, so callbacks for the previous tab's inputs
  // stop.
  reportWatch_ = {};
  spendingWatch_ = {};
  incomeWatch_ = {};
  budgetsWatch_ = {};
  goalsWatch_ = {};
  if (tab == kOverview) {
    reportWatch_ = container.watch(monthlyReportProvider, [this] { showOverviewInputs(); });
    incomeWatch_ = container.watch(incomeByCategoryProvider, [this] { showOverviewInputs(); });
  }
  if (tab == kOverview || tab == kBudgets)
    spendingWatch_ = container.watch(spendingByCategoryProvider, [this] {
      showOverviewInputs();
      showBudgetsInputs();
    });
  if (tab == kBudgets) budgetsWatch_ = container.watch(budgetsProvider, [this] { showBudgetsInputs(); });
  if (tab == kGoals) goalsWatch_ = container.watch(savingsGoalsProvider, [this] { showGoalsInputs(); });
}

BudgetingScreen::~BudgetingScreen() = default;

void BudgetingScreen::showTab() {
  // Clamped to the four tabs: a stored 7 shows Goals, a stored -1 shows Overview.
  tab_ = std::clamp(context_.container().read(budgetingTabProvider), 0, static_cast<int>(std::size(kTabNames)) - 1);
  tabs().choice().select(static_cast<std::size_t>(tab_));
  // The pointers are cleared before the old tab is replaced, so no input callback reaches a tab
  // that is gone; each is set again once its new tab is shown.
  overview_ = nullptr;
  budgets_ = nullptr;
  goals_ = nullptr;
  followInputsOf(tab_);
  if (tab_ == kOverview) {
    auto* overview = Gtk::manage(new OverviewTab(context_));
    showTabView(*overview, nullptr);
    overview_ = overview;
    showOverviewInputs();
    return;
  }
  // tab_ is 1 to 3 here because the overview returned above, so kAddNames gives a non-empty label.
  auto* addButton = Gtk::manage(new FloatingAddButton([this] { onAdd(); }, kAddNames[tab_]));
  if (tab_ == kBudgets) {
    auto* budgets = Gtk::manage(new BudgetsTab(context_));
    showTabView(*budgets, addButton);
    budgets_ = budgets;
    showBudgetsInputs();
  } else if (tab_ == kGoals) {
    auto* goals = Gtk::manage(new GoalsTab(context_));
    showTabView(*goals, addButton);
    goals_ = goals;
    showGoalsInputs();
  } else {
    // The transactions tab keeps no pointer and has no input watch here; it works from context_
    // alone.
    showTabView(*Gtk::manage(new TransactionsTab(context_)), addButton);
  }
}

void BudgetingScreen::showOverviewInputs() {
  if (!overview_) return;
  ProviderContainer& container = context_.container();
  // Reads each provider's current value rather than relying on what fired the callback, so all
  // three stay consistent.
  overview_->show({.report = container.read(monthlyReportProvider),
                   .spending = container.read(spendingByCategoryProvider),
                   .income = container.read(incomeByCategoryProvider)});
}

void BudgetingScreen::showBudgetsInputs() {
  if (!budgets_) return;
  ProviderContainer& container = context_.container();
  budgets_->show({.budgets = container.read(budgetsProvider), .spending = container.read(spendingByCategoryProvider)});
}

void BudgetingScreen::showGoalsInputs() {
  if (goals_) goals_->show(context_.container().read(savingsGoalsProvider));
}

void BudgetingScreen::onAdd() {
  switch (tab_) {
    case kBudgets: return showNewBudgetSheet(context_);
    case kTransactions: return showAddTransaction();
    case kGoals: return showNewGoalSheet(context_);
    // The overview has no add button, so it does nothing.
    default: return;
  }
}

void BudgetingScreen::showAddTransaction() {
  const auto& accounts = context_.container().read(accountsProvider);
  // While the accounts load or after they failed, the button does nothing and shows no message.
  if (!accounts.hasValue() || accounts.hasError()) return;
  const auto offered = planning_sheet_rules::transactionTabAccounts(accounts.value());
  // No sheet opens when the rule leaves no account to offer.
  if (offered.empty()) return;
  showAddTransactionSheet(context_, offered);
}

}  // namespace vandrelle
