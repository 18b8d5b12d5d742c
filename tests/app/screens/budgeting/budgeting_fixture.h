#pragma once

#include <sigc++/connection.h>

#include <string>
#include <utility>
#include <vector>

#include "app/config/app_theme.h"
#include "app/models/account.h"
#include "app/models/budget.h"
#include "app/models/savings_goal.h"
#include "app/screens/budgeting/budgeting_screen.h"
#include "app/screens/budgeting/income_expense_chart.h"
#include "tests/support/screen_world.h"

namespace vandrelle::testkit {

// Accounts a goal may be linked to.
inline const Account kChecking({.id = "a", .name = "Everyday", .type = "checking", .currency = "EUR"});
inline const Account kSavings({.id = "s", .name = "Rainy day", .type = "savings", .currency = "EUR"});

// A screen world with the budgeting page or one of its sheets, and reads of
// what they wrote.
class BudgetingTest : public ScreenWorldTest {
 protected:
  BudgetingTest();
  ~BudgetingTest() override;

  // Shows a new budgeting page as the world's page.
  BudgetingScreen& showPage(int width = ScreenWorld::kDefaultWidth, int height = ScreenWorld::kDefaultHeight);
  // Presses the pill of a tab and waits for its content.
  void selectTab(BudgetingScreen& page, int tab);
  // Presses the floating button; false when the tab has none.
  bool pressAdd(BudgetingScreen& page);

  // The panel of the sheet on top, waited for until it is up.
  template <class Panel>
  Panel& topPanel(const std::string& name);
  static void type(Gtk::Widget& root, const std::string& field, const std::string& text);
  static void choose(Gtk::Widget& root, const std::string& field, const std::string& entry);
  static std::vector<std::string> entries(Gtk::Widget& root, const std::string& field);
  // The middle column of a bar of a shown chart, found through its hit test.
  static int barMiddle(IncomeExpenseChart& chart, int bar);

  // The themes screenshots are taken in, with their names for the files.

  bool sheetOpen() { return world_.modalHost().depth() > 0; }
  bool waitUntilClosed();
  std::vector<Budget> budgets();
  std::vector<SavingsGoal> goals();
  // How often the data providers were made to compute again.
  int invalidations() const { return invalidations_; }

 private:
  int invalidations_ = 0;
  sigc::connection recurringWatch_;
};

}  // namespace vandrelle::testkit
