#pragma once

#include <string>
#include <vector>

#include "app/screens/budgeting/transactions_tab.h"
#include "tests/app/screens/budgeting/budgeting_fixture.h"

namespace vandrelle::testkit {

// The budgeting page on its Transactions tab, on 15 March 2026 at 14:00,
// with the accounts "a" ("Alpha") and "b" ("Beta").
class TransactionsTabTest : public BudgetingTest {
 protected:
  static const LocalDateTime kMarch15;

  TransactionsTabTest();

  // Shows the page on the tab and waits for the first list.
  TransactionsTab& showTab(int width = ScreenWorld::kDefaultWidth, int height = ScreenWorld::kDefaultHeight);
  // A transaction of account "a" described `description`.
  static Transaction dated(const std::string& id, const char* isoDate, double amount = 10,
                           const std::string& description = "", const std::string& category = "Groceries",
                           const std::string& accountId = "a");

  // Waits until the list shows the rows of the tab's current filter.
  bool waitForList(TransactionsTab& tab);
  // The ids of the listed transactions, in their order.
  static std::vector<std::string> listedIds(TransactionsTab& tab);
  // The labels of a chip row's chips, and of those highlighted.
  static std::vector<std::string> chipLabels(TransactionsTab& tab, const std::string& row, bool highlightedOnly = false);
  // Taps a chip of a row by its label (or a date-row control by name) and
  // waits for the new list.
  void tapChip(TransactionsTab& tab, const std::string& row, const std::string& label);
  void tapControl(TransactionsTab& tab, const std::string& name);
  void typeSearch(TransactionsTab& tab, const std::string& text);
  static bool highlighted(TransactionsTab& tab, const std::string& name);
};

}  // namespace vandrelle::testkit
