#pragma once

#include <memory>

#include "app/screens/budgeting/goal_automation.h"
#include "app/widgets/tabbed_page.h"
#include "platform/state/scoped_connection.h"

namespace vandrelle {

class BudgetsTab;
class GoalsTab;
class OverviewTab;
class ScreenContext;

// The budgeting page (shell page 1), in one vertically scrolling column at
// most 1200 wide and centred: the title "Budgeting" fading in over
// 400 ms, the subtitle "Plan, track and review your spending in one place.",
// the pills "Overview", "Budgets", "Transactions", "Goals" (at most 600
// wide, centred) on budgetingTabProvider, and below them the selected tab,
// the only one built.
//
// A floating "+" on tabs 1 to 3: "New Budget" opens the new-budget sheet,
// "Add Transaction" the add-transaction sheet with the accounts that are
// not brokerage accounts (nothing while the accounts load, failed, or when
// only brokerage accounts exist), "New Savings Goal" the new-goal sheet.
// The Overview has none.
//
// While it is in the shell the page runs the savings-goal automation
// (GoalAutomation) and hands the overview the twelve-month report and the
// category totals, the Budgets tab the budgets and the spending, the Goals
// tab the savings goals.
//
// Named "budgeting_screen"; children "page_title", "budgeting_subtitle",
// "budgeting_tabs" (segments "budgeting_tabs_<index>"), "budgeting_tab_content",
// "floating_add_button"; the tabs "overview_tab", "budgets_tab",
// "transactions_tab", "goals_tab".
// Threads: main loop only.
class BudgetingScreen : public TabbedPage {
 public:
  explicit BudgetingScreen(const ScreenContext& context);
  ~BudgetingScreen() override;

  // The overview while it is the selected tab; else null.
  OverviewTab* overview() const { return overview_; }
  BudgetsTab* budgets() const { return budgets_; }
  GoalsTab* goals() const { return goals_; }

 private:
  // Signal handlers
  void onAdd();
  void showAddTransaction();

  // Rebuild from state
  void showTab();
  void followInputsOf(int tab);
  void showOverviewInputs();
  void showBudgetsInputs();
  void showGoalsInputs();

  const ScreenContext& context_;
  int tab_ = 0;
  OverviewTab* overview_ = nullptr;  // managed by the page while shown
  BudgetsTab* budgets_ = nullptr;    // managed by the page while shown
  GoalsTab* goals_ = nullptr;        // managed by the page while shown
  std::unique_ptr<GoalAutomation> automation_;

  ScopedConnection tabWatch_;
  ScopedConnection reportWatch_;
  ScopedConnection spendingWatch_;
  ScopedConnection incomeWatch_;
  ScopedConnection budgetsWatch_;
  ScopedConnection goalsWatch_;
};

}  // namespace vandrelle
