/*
 * Tests the edit-transaction sheet. The fixture constructor seeds three accounts, and each test
 * seeds one transaction, opens it with openEdit, and changes, saves or deletes it through named
 * widgets. It then checks the single stored row, balances, refreshes, or keyboard focus and
 * scrolling. The tests cover how the shown amount relates to the stored one, dropping a debt link,
 * brokerage rows, confirmed deletion and kind switches.
 */
#include "app/screens/transactions/edit_transaction_sheet.h"

#include <gtkmm/comboboxtext.h>

#include "app/services/ledger/database_service.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/transactions/transaction_sheet_fixture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/real_input.h"

namespace vandrelle::testkit {
namespace {

// "b" is a savings account and "x" is a broker, all in EUR; the broker cannot be picked in the
// account combo.
const std::vector<Account> kAccounts = {ScreenWorld::account("a"), ScreenWorld::account("b", "EUR", "savings"),
                                        ScreenWorld::account("x", "EUR", "broker")};

class EditTransactionSheetTest : public TransactionSheetTest {
 protected:
  // Seeding happens in the constructor, so every test starts with all three accounts stored.
  EditTransactionSheetTest() {
    for (const auto& account : kAccounts) world_.seedAccount(account);
  }

  // Seeds the row and returns the same value, so it can be passed straight into openEdit.
  Transaction seeded(Transaction transaction) {
    world_.seedTransactions({transaction});
    return transaction;
  }

  std::string amountShown(EditTransactionPanel& panel) { return panel.form().amountText(); }

  // Throws rather than asserting, so it can be used inside expressions; anything other than
  // exactly one row fails the test.
  Transaction storedOne() {
    const auto rows = stored();
    if (rows.size() != 1) throw std::runtime_error("expected one stored transaction");
    return rows.front();
  }
};

// At the program's default window size the sheet is taller than the window:
// Tab still reaches "Delete Transaction" and scrolls it into the window.
TEST_F(EditTransactionSheetTest, TabReachesDeleteWithinTheDefaultWindow) {
  // A 1280×720 window makes the sheet taller than the window. Up to 40 Tab presses must reach
  // Delete and scroll it into view.
  world_.show(*Gtk::manage(new Gtk::Box()), 1280, 720);
  auto& panel = openEdit(kAccounts, seeded(ScreenWorld::transaction("t", "a", 12, false)));
  auto& remove = WidgetFinder::requireByName(panel, "delete_button");
  ASSERT_FALSE(liesWithinWindow(remove)) << "the sheet opens taller than the window";
  ASSERT_TRUE(tabUntilFocused(world_.window(), remove, 40)) << "Tab reaches Delete Transaction";
  EXPECT_TRUE(pumpUntil([&] { return liesWithinWindow(remove); })) << "Delete Transaction is scrolled into the window";
  saveScreenshot(world_.window(), "edit_transaction_sheet_scrolled_to_delete.png");
}

// 12.345 is shown as "12.35", but saving with only the description changed keeps 12.345. Typing
// "12.50" stores 12.5, which then shows as "12.50".
TEST_F(EditTransactionSheetTest, ShowsTheAmountWithTwoDecimalsAndKeepsAnUntouchedAmount) {
  auto& panel = openEdit(kAccounts, seeded(ScreenWorld::transaction("t", "a", 12.345, false)));
  EXPECT_EQ("12.35", amountShown(panel));
  EXPECT_EQ("Edit Transaction", WidgetFinder::labelText(*world_.modalHost().topContent(), "sheet_title"));
  EXPECT_EQ(nullptr, WidgetFinder::findByName(panel, "receiving_account"));
  dynamic_cast<LabeledTextField&>(WidgetFinder::requireByName(panel, "description")).setText("Groceries run");
  ASSERT_TRUE(WidgetFinder::activate(panel, "save_button"));
  ASSERT_TRUE(waitUntilClosed());
  EXPECT_DOUBLE_EQ(12.345, storedOne().amount());
  EXPECT_EQ("Groceries run", storedOne().description());

  auto& again = openEdit(kAccounts, storedOne());
  dynamic_cast<LabeledTextField&>(WidgetFinder::requireByName(again, "amount")).setText("12.50");
  ASSERT_TRUE(WidgetFinder::activate(again, "save_button"));
  ASSERT_TRUE(waitUntilClosed());
  EXPECT_DOUBLE_EQ(12.5, storedOne().amount());
  auto& third = openEdit(kAccounts, storedOne());
  EXPECT_EQ("12.50", amountShown(third));
}

// Moving a linked Debt Repayment row to Groceries drops linkedHoldingId but keeps isReconciled and
// the "car" tag.
TEST_F(EditTransactionSheetTest, ALinkedRowSwitchedToGroceriesSavesUnlinked) {
  world_.seedAccount(ScreenWorld::account("credit", "EUR", "line_of_credit"));
  world_.seedHolding(InvestmentHolding({.id = "loan", .accountId = "credit", .name = "Car loan",
                                        .assetClass = "loan", .units = 1, .price = 1000, .currency = "EUR"}));
  const auto row = Transaction({.id = "t", .accountId = "a", .amount = 100, .date = ScreenWorld::kNow, .description = "Pay",
                     .category = "Debt Repayment", .currency = "EUR", .isReconciled = true, .tags = {"car"},
                     .linkedHoldingId = std::string("loan")});
  auto& panel = openEdit(kAccounts, seeded(row));
  choose(panel, "category", "Groceries");
  const int before = invalidations();
  ASSERT_TRUE(WidgetFinder::activate(panel, "save_button"));
  ASSERT_TRUE(waitUntilClosed());
  EXPECT_TRUE(pumpUntil([&] { return invalidations() > before; }));
  const auto saved = storedOne();
  EXPECT_EQ("Groceries", saved.category());
  EXPECT_EQ(std::nullopt, saved.linkedHoldingId());
  EXPECT_TRUE(saved.isReconciled());
  EXPECT_EQ(std::vector<std::string>{"car"}, saved.tags());
}

// The account is switched to "b" but not saved, then the row is deleted. Balance "a" goes from -40
// back to 0, so the original account is recomputed.
TEST_F(EditTransactionSheetTest, DeleteAfterPickingAnotherAccountRecomputesTheOriginalOne) {
  auto& panel = openEdit(kAccounts, seeded(ScreenWorld::transaction("t", "a", 40, false)));
  EXPECT_DOUBLE_EQ(-40, balanceOf("a"));
  choose(panel, "account", "Account b");
  ASSERT_TRUE(WidgetFinder::activate(panel, "delete_button"));
  auto& dialog = WidgetFinder::requireByName(*world_.modalHost().topContent(), "confirmation_dialog");
  EXPECT_EQ("Delete Transaction?", WidgetFinder::labelText(dialog, "confirmation_title"));
  EXPECT_EQ("This action cannot be undone.", WidgetFinder::labelText(dialog, "confirmation_message"));
  ASSERT_TRUE(WidgetFinder::activate(dialog, "confirmation_delete"));
  ASSERT_TRUE(waitUntilClosed());
  EXPECT_TRUE(stored().empty());
  EXPECT_DOUBLE_EQ(0, balanceOf("a"));
}

// Cancel in the confirmation dialog leaves the row stored and the sheet open.
TEST_F(EditTransactionSheetTest, CancelDeletesNothing) {
  auto& panel = openEdit(kAccounts, seeded(ScreenWorld::transaction("t", "a", 40, false)));
  ASSERT_TRUE(WidgetFinder::activate(panel, "delete_button"));
  ASSERT_TRUE(WidgetFinder::activate(*world_.modalHost().topContent(), "confirmation_cancel"));
  ASSERT_TRUE(pumpPending());
  EXPECT_EQ(1u, stored().size());
  EXPECT_TRUE(sheetOpen());
}

// A broker row leaves the account combo with no active entry (-1), and saving keeps it on "x".
TEST_F(EditTransactionSheetTest, ABrokerageTransactionShowsNoAccountAndStaysInIt) {
  auto& panel = openEdit(kAccounts, seeded(ScreenWorld::transaction("t", "x", 10, true, "Dividends")));
  auto& account = dynamic_cast<Gtk::ComboBoxText&>(WidgetFinder::requireByName(panel, "account"));
  EXPECT_EQ(-1, account.get_active_row_number());
  dynamic_cast<LabeledTextField&>(WidgetFinder::requireByName(panel, "description")).setText("Coupon");
  ASSERT_TRUE(WidgetFinder::activate(panel, "save_button"));
  ASSERT_TRUE(waitUntilClosed());
  EXPECT_EQ("x", storedOne().accountId());
}

// Switching kind takes the new kind's first category, not the previous one: Salary for income,
// then "Housing and Utilities" for expense, even though the row began as Travel.
TEST_F(EditTransactionSheetTest, AKindSwitchTakesTheFirstCategoryOfTheNewKind) {
  auto& panel = openEdit(kAccounts, seeded(ScreenWorld::transaction("t", "a", 10, false, "Travel")));
  WidgetFinder::click(WidgetFinder::requireByName(panel, "kind_1"));
  ASSERT_TRUE(pumpUntil([&] { return panel.form().draft().isIncome; }));
  EXPECT_EQ("Salary", panel.form().draft().category);
  WidgetFinder::click(WidgetFinder::requireByName(panel, "kind_0"));
  ASSERT_TRUE(pumpUntil([&] { return !panel.form().draft().isIncome; }));
  EXPECT_EQ("Housing and Utilities", panel.form().draft().category);
}

}  // namespace
}  // namespace vandrelle::testkit
