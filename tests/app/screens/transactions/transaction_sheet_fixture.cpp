/*
 * Builds a fixture that opens the add and edit transaction sheets over an empty page and reads
 * back what they stored. The constructor waits until the budgets provider has a value, then
 * watches it and counts each notification seen while it is loading. openAdd seeds the accounts
 * before showing the sheet. Both open methods wait for the sheet to finish coming up before
 * returning the panel they found by widget name. The read helpers pump the main loop until the
 * database service's futures resolve, so a test body can call them directly.
 */
#include "tests/app/screens/transactions/transaction_sheet_fixture.h"

#include <gtkmm/box.h>

#include "app/providers/providers.h"
#include "app/services/ledger/database_service.h"
#include "platform/ui/widget_finder.h"
#include "tests/support/drop_down_choice.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {

// The sheets never write budgets, so every reload of the budgets provider
// comes from invalidateAll.
TransactionSheetTest::TransactionSheetTest() {
  world_.show(*Gtk::manage(new Gtk::Box()));
  world_.container().read(budgetsProvider);
  // The watch is connected only after the first value has arrived, so the initial load is not
  // counted as an invalidation.
  pumpUntil([&] { return world_.container().read(budgetsProvider).hasValue(); });
  budgetsWatch_ = world_.container().watch(budgetsProvider, [this] {
    // Only notifications that find the provider loading are counted, so a later notification that
    // it has loaded does not add a second one.
    if (world_.container().read(budgetsProvider).isLoading()) ++invalidations_;
  });
}

// The watch's callback captures this, so it is cut off before the fixture's counter goes away.
TransactionSheetTest::~TransactionSheetTest() { budgetsWatch_.disconnect(); }

AddTransactionPanel* TransactionSheetTest::openAdd(const std::vector<Account>& accounts,
                                                   const std::optional<std::string>& defaultAccountId) {
  // Seeding comes first so the stored accounts exist by the time the sheet opens over them.
  for (const auto& account : accounts) world_.seedAccount(account);
  showAddTransactionSheet(world_.context(), accounts, defaultAccountId);
  // When nothing opened there is no top content to search, so return null early.
  if (!sheetOpen()) return nullptr;
  auto* panel = dynamic_cast<AddTransactionPanel*>(
      WidgetFinder::findByName(*world_.modalHost().topContent(), "add_transaction"));
  // findByName gives null rather than failing when the top route is some other panel, and only a
  // found panel is waited on.
  if (panel) {
    EXPECT_TRUE(waitUntilSheetIsUp(*world_.modalHost().topContent(), world_.modalHost()));
  }
  return panel;
}

EditTransactionPanel& TransactionSheetTest::openEdit(const std::vector<Account>& accounts,
                                                     const Transaction& transaction) {
  showEditTransactionSheet(world_.context(), accounts, transaction);
  // requireByName and the reference cast both fail loudly, so a missing or different top panel
  // stops the test here.
  auto& panel = dynamic_cast<EditTransactionPanel&>(
      WidgetFinder::requireByName(*world_.modalHost().topContent(), "edit_transaction"));
  EXPECT_TRUE(waitUntilSheetIsUp(*world_.modalHost().topContent(), world_.modalHost()));
  return panel;
}

void TransactionSheetTest::type(TransactionForm& form, const std::string& description, const std::string& amount) {
  dynamic_cast<LabeledTextField&>(WidgetFinder::requireByName(form, "description")).setText(description);
  dynamic_cast<LabeledTextField&>(WidgetFinder::requireByName(form, "amount")).setText(amount);
}

void TransactionSheetTest::choose(Gtk::Widget& root, const std::string& field, const std::string& entry) {
  chooseEntry(root, field, entry);
}

bool TransactionSheetTest::waitUntilClosed() {
  return pumpUntil([&] { return !sheetOpen(); });
}

std::vector<Transaction> TransactionSheetTest::stored() { return pumpWait(DatabaseService::getTransactions()); }

double TransactionSheetTest::balanceOf(const std::string& accountId) {
  // A missing account records a failure and yields 0, so the test goes on and reports any later
  // mismatches too.
  for (const auto& account : pumpWait(DatabaseService::getAccounts()))
    if (account.id() == accountId) return account.balance();
  ADD_FAILURE() << "no account " << accountId;
  return 0;
}

std::vector<InvestmentHolding> TransactionSheetTest::holdingsOf(const std::string& accountId) {
  return pumpWait(DatabaseService::getInvestmentHoldings(accountId));
}

}  // namespace vandrelle::testkit
