/*
 * Tests the add-transaction sheet end to end inside a test world. Each test seeds accounts,
 * holdings and preferences through world_, opens the sheet with showAddTransactionSheet or the
 * fixture's openAdd, and drives the panel's named widgets through WidgetFinder or real X key
 * presses. It then pumps the main loop and checks stored transactions, balances, broker holdings
 * and the remembered account and category preferences. Saves finish asynchronously, so tests pump
 * until the sheet closes, a row count is reached or the invalidation counter rises. Preferences
 * and category removals persist across loop iterations within one test, so table cases depend on
 * their order.
 */
#include "app/screens/transactions/add_transaction_sheet.h"

#include <gtkmm/comboboxtext.h>

#include "app/providers/category_provider.h"
#include "app/services/app_storage.h"
#include "app/services/ledger/database_service.h"
#include "app/services/preference_keys.h"
#include "app/widgets/date_picker_dialog.h"
#include "platform/clock/iso_date_time.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/transactions/transaction_sheet_fixture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/real_input.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {
namespace {

namespace keys = preference_keys;

// The display name is "Account " + id, which is the text the account and receiving combos show, so
// tests pick and compare entries by that label.
Account named(const std::string& id, const std::string& type, const std::string& currency = "EUR") {
  return Account({.id = id, .name = "Account " + id, .type = type, .currency = currency});
}

// Two bank accounts in different currencies plus a broker, so a case can pass the broker "x" as
// the default and see it passed over.
const std::vector<Account> kBanks = {named("a", "checking"), named("b", "savings", "USD"),
                                     named("x", "broker", "GBP")};

class AddTransactionSheetTest : public TransactionSheetTest {
 protected:
  // Returns the active text of a combo found by name; the reference dynamic_cast throws
  // std::bad_cast if the widget is not a ComboBoxText.
  std::string shown(Gtk::Widget& root, const std::string& field) {
    auto& combo = dynamic_cast<Gtk::ComboBoxText&>(WidgetFinder::requireByName(root, field));
    return combo.get_active_text();
  }
};

// The table shows the account being chosen in this order: the given default if it is a bank
// account, else the stored last account if it still exists, else the first bank. For example {"x",
// "b"}: x is a broker, so stored b wins and the currency becomes b's USD. The category is the
// stored last expense category, or "Housing and Utilities" once Travel is hidden.
TEST_F(AddTransactionSheetTest, OpensOnTheAccountCurrencyAndCategoryItIsGiven) {
  struct Case {
    std::optional<std::string> defaultId;
    std::optional<std::string> storedAccount;
    bool travelHidden;
    std::string wantAccount, wantCurrency, wantCategory;
  };
  // Visible category first: hiding a category cannot be undone within one world.
  const Case cases[] = {
      {"a", "b", false, "a", "EUR", "Travel"},
      {"x", "b", false, "b", "USD", "Travel"},
      {"x", "gone", false, "a", "EUR", "Travel"},
      {std::nullopt, std::nullopt, false, "a", "EUR", "Travel"},
      {"zz", "b", true, "b", "USD", "Housing and Utilities"},
      {"zz", "gone", true, "a", "EUR", "Housing and Utilities"},
  };
  // Accounts and the Travel preference are set once before the loop and shared by every case.
  for (const auto& account : kBanks) world_.seedAccount(account);
  world_.setPreference(keys::kLastTransactionCategoryExpense, "Travel");
  for (const auto& c : cases) {
    // An absent stored account is made absent by removing the key; pumpWait runs the loop until
    // that asynchronous removal has finished.
    if (c.storedAccount) {
      world_.setPreference(keys::kLastTransactionAccountId, *c.storedAccount);
    } else {
      pumpWait(AppStorage::remove(keys::kLastTransactionAccountId));
    }
    // Only the last two cases remove Travel, and it stays removed for them both.
    if (c.travelHidden) categoriesProvider.notifierIn(world_.container()).removeCategory("travel");
    showAddTransactionSheet(world_.context(), kBanks, c.defaultId);
    auto& sheet = *world_.modalHost().topContent();
    auto& panel = dynamic_cast<AddTransactionPanel&>(WidgetFinder::requireByName(sheet, "add_transaction"));
    const auto& draft = panel.form().draft();
    // Tags each failure with its case, such as "x/gone" or "-/-".
    const std::string label = c.defaultId.value_or("-") + "/" + c.storedAccount.value_or("-");
    EXPECT_EQ(c.wantAccount, draft.accountId.value_or("")) << label;
    EXPECT_EQ(c.wantCurrency, draft.currency) << label;
    EXPECT_EQ(c.wantCategory, draft.category) << label;
    EXPECT_EQ("Account " + c.wantAccount, shown(panel, "account")) << label;
    EXPECT_EQ(c.wantCategory, shown(panel, "category")) << label;
    EXPECT_EQ("Add Transaction", WidgetFinder::labelText(sheet, "sheet_title"));
    // The add sheet has a title but no subtitle widget at all.
    EXPECT_EQ(nullptr, WidgetFinder::findByName(sheet, "sheet_subtitle"));
    // Closing and pumping leaves the modal host empty, so the next case reads its own sheet from
    // topContent.
    world_.modalHost().dismissAll();
    ASSERT_TRUE(pumpPending());
  }
}

// Neither a broker nor an "Investment" account counts as a bank, so openAdd gets no panel and a
// 4000 ms snack bar asks for one.
TEST_F(AddTransactionSheetTest, OnlyBrokerageAccountsShowTheSnackBarAndNoSheet) {
  EXPECT_EQ(nullptr, openAdd({named("x", "broker"), named("y", "Investment")}));
  EXPECT_FALSE(sheetOpen());
  ASSERT_TRUE(world_.snackBarHost().current());
  EXPECT_EQ("Please add a checking or savings account first.", world_.snackBarHost().current()->message);
  EXPECT_EQ(std::chrono::milliseconds(4000), world_.snackBarHost().current()->duration);
}

// One panel receives every pair in turn: an empty description with a readable amount, then a comma
// decimal, letters, "nan", and "1e999", which overflows a double.
TEST_F(AddTransactionSheetTest, AnInvalidFormWritesNothingAndStaysOpen) {
  auto* panel = openAdd(kBanks);
  ASSERT_NE(nullptr, panel);
  for (const auto& [description, amount] : std::vector<std::pair<std::string, std::string>>{
           {"", "5"}, {"Coffee", "12,50"}, {"Coffee", "abc"}, {"Coffee", "nan"}, {"Coffee", "1e999"}}) {
    type(panel->form(), description, amount);
    ASSERT_TRUE(WidgetFinder::activate(*panel, "add_button"));
    ASSERT_TRUE(pumpPending());
    EXPECT_TRUE(stored().empty()) << description << " " << amount;
    EXPECT_TRUE(sheetOpen()) << description << " " << amount;
    auto& field = dynamic_cast<LabeledTextField&>(WidgetFinder::requireByName(*panel, "amount"));
    // With "5" the amount is readable and only the empty description blocks the save, so the
    // amount field must not be marked refused.
    EXPECT_EQ(amount != "5", field.isRefused()) << amount << ": only an unreadable amount is marked";
  }
}

// The keyboard alone, through the X server: the sheet opens on its first
// field, Tab walks to the amount, an amount typed with a comma stays as typed
// and saves nothing, and Enter saves a readable one.
TEST_F(AddTransactionSheetTest, TheKeyboardAloneAddsATransaction) {
  // This test's own comment above describes the sequence; typing goes through the X server, so
  // fields must be on screen first.
  auto* panel = openAdd(kBanks);
  ASSERT_NE(nullptr, panel);
  Gtk::Window& window = world_.window();
  auto& description = dynamic_cast<LabeledTextField&>(WidgetFinder::requireByName(*panel, "description"));
  auto& amount = dynamic_cast<LabeledTextField&>(WidgetFinder::requireByName(*panel, "amount"));
  ASSERT_TRUE(waitUntilOnScreen(amount));
  // On failure, the message names the widget that holds focus instead, or "nothing".
  ASSERT_TRUE(pumpUntil([&] { return description.entry().is_focus(); }))
      << "opens on "
      << (window.get_focus() ? std::string(window.get_focus()->get_name()) : std::string("nothing"));
  typeThroughX(window, "Coffee");
  // At most 12 Tab presses; each must move the focus or the test fails at once instead of looping
  // on a stuck focus.
  for (int tabs = 0; tabs < 12 && !amount.entry().is_focus(); ++tabs) {
    Gtk::Widget* was = window.get_focus();
    pressKeyThroughX(window, GDK_KEY_Tab);
    ASSERT_TRUE(pumpUntil([&] { return window.get_focus() != was; })) << "Tab moves the focus";
  }
  ASSERT_TRUE(amount.entry().is_focus()) << "Tab reaches the amount";
  typeThroughX(window, "12,50");
  ASSERT_TRUE(pumpUntil([&] { return amount.text() == "12,50"; })) << "shows \"" << amount.text() << "\"";
  pressKeyThroughX(window, GDK_KEY_Return);
  // Enter with "12,50" is refused and marks the field rather than saving.
  ASSERT_TRUE(pumpUntil([&] { return amount.isRefused(); }));
  EXPECT_TRUE(stored().empty());
  // Ctrl+A selects the refused text so that "3.20" replaces it.
  pressKeyThroughX(window, GDK_KEY_a, GDK_CONTROL_MASK);
  typeThroughX(window, "3.20");
  pressKeyThroughX(window, GDK_KEY_Return);
  ASSERT_TRUE(waitUntilClosed());
  ASSERT_EQ(1u, stored().size());
  EXPECT_EQ("Coffee", stored()[0].description());
  EXPECT_EQ(3.2, stored()[0].amount());
}

// A description of three spaces is stored unchanged, and " -5 " is trimmed but keeps its sign,
// giving -5.
TEST_F(AddTransactionSheetTest, SpacesAreADescriptionAndASignIsKept) {
  for (const auto& [description, amount, want] :
       std::vector<std::tuple<std::string, std::string, double>>{{"   ", "5", 5}, {"Refund", " -5 ", -5}}) {
    auto* panel = openAdd(kBanks);
    ASSERT_NE(nullptr, panel);
    type(panel->form(), description, amount);
    ASSERT_TRUE(WidgetFinder::activate(*panel, "add_button"));
    ASSERT_TRUE(waitUntilClosed()) << description;
    // Each case opens a fresh sheet and rows accumulate, so the check searches all rows for a
    // match rather than indexing.
    const auto rows = stored();
    ASSERT_FALSE(rows.empty());
    bool found = false;
    for (const auto& row : rows) found = found || (row.description() == description && row.amount() == want);
    EXPECT_TRUE(found) << description;
  }
}

// Sends Enter through WidgetFinder::pressKey to the focused amount entry, with no add-button
// activation.
TEST_F(AddTransactionSheetTest, EnterInTheAmountFieldSaves) {
  auto* panel = openAdd(kBanks);
  ASSERT_NE(nullptr, panel);
  type(panel->form(), "Coffee", "3.20");
  auto& amount = dynamic_cast<LabeledTextField&>(WidgetFinder::requireByName(*panel, "amount"));
  amount.entry().grab_focus();
  WidgetFinder::pressKey(world_.window(), GDK_KEY_Return);
  ASSERT_TRUE(waitUntilClosed());
  ASSERT_EQ(1u, stored().size());
}

// Default "b" is the USD savings account; with no stored category the first expense category is
// used. The amount is kept unrounded at 12.345 and the date is the world's fixed kNow.
TEST_F(AddTransactionSheetTest, ASaveStoresEveryFieldRemembersTheChoicesRefreshesAndCloses) {
  auto* panel = openAdd(kBanks, std::string("b"));
  ASSERT_NE(nullptr, panel);
  type(panel->form(), "Train", "12.345");
  // The invalidation count taken before saving shows the save triggered a refresh.
  const int before = invalidations();
  ASSERT_TRUE(WidgetFinder::activate(*panel, "add_button"));
  ASSERT_TRUE(waitUntilClosed());
  ASSERT_TRUE(pumpUntil([&] { return invalidations() > before; }));

  const auto rows = stored();
  ASSERT_EQ(1u, rows.size());
  const Transaction& row = rows.front();
  // The stored row gets a generated 36-character id.
  EXPECT_EQ(36u, row.id().size());
  EXPECT_EQ("b", row.accountId());
  EXPECT_DOUBLE_EQ(12.345, row.amount());
  EXPECT_EQ(toIsoString(ScreenWorld::kNow), toIsoString(row.date()));
  EXPECT_EQ("Train", row.description());
  EXPECT_EQ("Housing and Utilities", row.category());
  EXPECT_FALSE(row.isIncome());
  EXPECT_EQ("USD", row.currency());
  EXPECT_FALSE(row.isReconciled());
  EXPECT_TRUE(row.tags().empty());
  EXPECT_EQ(std::nullopt, row.linkedHoldingId());
  EXPECT_EQ(std::nullopt, row.metadata());
  EXPECT_EQ(std::optional<std::string>("b"), AppStorage::getString(keys::kLastTransactionAccountId));
  EXPECT_EQ(std::optional<std::string>("Housing and Utilities"),
            AppStorage::getString(keys::kLastTransactionCategoryExpense));
}

// The sheet is dismissed immediately after Add, yet the queued write still lands, the choices are
// remembered and the refresh counter rises.
TEST_F(AddTransactionSheetTest, ClosingWhileTheWriteRunsStillRemembersTheChoicesAndRefreshes) {
  auto* panel = openAdd(kBanks, std::string("b"));
  ASSERT_NE(nullptr, panel);
  type(panel->form(), "Late", "7");
  const int before = invalidations();
  ASSERT_TRUE(WidgetFinder::activate(*panel, "add_button"));
  world_.modalHost().dismissAll();  // before the queued write has answered
  ASSERT_TRUE(pumpUntil([&] { return invalidations() > before; }));
  EXPECT_EQ(std::optional<std::string>("b"), AppStorage::getString(keys::kLastTransactionAccountId));
  EXPECT_EQ(std::optional<std::string>("Housing and Utilities"),
            AppStorage::getString(keys::kLastTransactionCategoryExpense));
  EXPECT_EQ(1u, stored().size());
  EXPECT_FALSE(sheetOpen());
}

// The date picker is opened from date_row, a day is chosen and confirmed, and the row label
// updates. The row then stores that day at 00:00:00.000.
TEST_F(AddTransactionSheetTest, APickedDayIsStoredAtMidnightAndIncomeRemembersItsOwnCategory) {
  auto* panel = openAdd(kBanks);
  ASSERT_NE(nullptr, panel);
  ASSERT_TRUE(WidgetFinder::activate(*panel, "date_row"));
  auto* picker = dynamic_cast<DatePickerDialog*>(world_.modalHost().topContent());
  ASSERT_NE(nullptr, picker);
  picker->showDay(std::chrono::floor<std::chrono::days>(localDate(2026, 3, 5)));
  ASSERT_TRUE(WidgetFinder::activate(*picker, "date_picker_ok"));
  ASSERT_TRUE(pumpUntil([&] { return WidgetFinder::labelText(*panel, "date_row") == "Date: Mar 5, 2026"; }));
  // kind_1 switches to income, which replaces the category with "Salary".
  WidgetFinder::click(WidgetFinder::requireByName(*panel, "kind_1"));
  ASSERT_TRUE(pumpUntil([&] { return panel->form().draft().isIncome; }));
  EXPECT_EQ("Salary", panel->form().draft().category);
  type(panel->form(), "Pay", "100");
  ASSERT_TRUE(WidgetFinder::activate(*panel, "add_button"));
  ASSERT_TRUE(waitUntilClosed());
  const auto rows = stored();
  ASSERT_EQ(1u, rows.size());
  EXPECT_EQ("2026-03-05T00:00:00.000", toIsoString(rows.front().date()));
  EXPECT_TRUE(rows.front().isIncome());
  EXPECT_EQ(std::optional<std::string>("Salary"), AppStorage::getString(keys::kLastTransactionCategoryIncome));
  // An income save writes only the income category key; the expense key stays unset.
  EXPECT_EQ(std::nullopt, AppStorage::getString(keys::kLastTransactionCategoryExpense));
}

// The receiving account field shows only for an expense in Transfers; switching to income resets
// the category to Salary, and choosing Transfers again keeps it hidden.
TEST_F(AddTransactionSheetTest, TransfersAsIncomeHaveNoReceivingField) {
  auto* panel = openAdd(kBanks);
  ASSERT_NE(nullptr, panel);
  auto& receiving = WidgetFinder::requireByName(*panel, "receiving_account_label");
  EXPECT_FALSE(WidgetFinder::isShowing(receiving));
  choose(*panel, "category", "Transfers");
  EXPECT_TRUE(WidgetFinder::isShowing(receiving));
  WidgetFinder::click(WidgetFinder::requireByName(*panel, "kind_1"));
  ASSERT_TRUE(pumpUntil([&] { return panel->form().draft().isIncome; }));
  EXPECT_EQ("Salary", panel->form().draft().category);
  choose(*panel, "category", "Transfers");
  EXPECT_EQ("Transfers", panel->form().draft().category);
  EXPECT_FALSE(WidgetFinder::isShowing(receiving));
}

// Shares transferTo, which throws std::runtime_error when openAdd returns no panel, because the
// helper returns a reference.
class TransferTest : public AddTransactionSheetTest {
 protected:
  // Opens the sheet on checking account "a" with a transfer of 100 to `to`.
  AddTransactionPanel& transferTo(const std::vector<Account>& accounts, const std::optional<std::string>& to) {
    auto* panel = openAdd(accounts, std::string("a"));
    if (!panel) throw std::runtime_error("no sheet");
    type(panel->form(), "Move", "100");
    choose(*panel, "category", "Transfers");
    // With no target, no receiving account is chosen at all.
    if (to) choose(*panel, "receiving_account", "Account " + *to);
    return *panel;
  }
};

// The source leg takes -100 from "a" and the receiving leg adds 100 to "s"; only the leg on "s" is
// marked income.
TEST_F(TransferTest, ToASavingsAccountWritesBothLegs) {
  auto& panel = transferTo({named("a", "checking"), named("s", "savings")}, std::string("s"));
  ASSERT_TRUE(WidgetFinder::activate(panel, "add_button"));
  ASSERT_TRUE(waitUntilClosed());
  const auto rows = stored();
  ASSERT_EQ(2u, rows.size());
  EXPECT_DOUBLE_EQ(-100, balanceOf("a"));
  EXPECT_DOUBLE_EQ(100, balanceOf("s"));
  for (const auto& row : rows) {
    EXPECT_EQ("Transfers", row.category());
    EXPECT_EQ(row.accountId() == "s", row.isIncome());
  }
}

// holdRates holds the rate server, so the dollar leg waits. The sheet is dismissed once a rate
// request exists, and after releaseRates both legs are written. The world's rate turns 100 EUR
// into 110 on "b".
TEST_F(TransferTest, ClosingWhileTheWriteWaitsForARateFinishesTheWriteOnceTheRateArrives) {
  world_.holdRates();
  auto& panel = transferTo({named("a", "checking"), named("b", "savings", "USD")}, std::string("b"));
  ASSERT_TRUE(WidgetFinder::activate(panel, "add_button"));
  ASSERT_TRUE(pumpUntil([&] { return !world_.rateServer().requests().empty(); }));
  world_.modalHost().dismissAll();  // the sheet goes while the dollar leg waits for its rate
  pumpPending();
  world_.releaseRates();
  ASSERT_TRUE(pumpUntil([&] { return stored().size() == 2; }));
  EXPECT_DOUBLE_EQ(-100, balanceOf("a"));
  EXPECT_NEAR(110, balanceOf("b"), 1e-9);
  EXPECT_FALSE(sheetOpen());
}

// Money sent to a broker raises its existing EUR cash holding rather than adding a row: 50 + 100 =
// 150 units, with cost basis also 150. Only the source leg is stored.
TEST_F(TransferTest, ToABrokerRaisesItsCashInTheSheetsCurrency) {
  world_.seedAccount(named("x", "broker"));
  world_.seedHolding(InvestmentHolding({.id = "cash", .accountId = "x", .name = "Cash", .assetClass = "cash",
                                        .units = 50, .price = 1, .currency = "EUR", .costBasis = 50}));
  auto& panel = transferTo({named("a", "checking"), named("x", "broker")}, std::string("x"));
  ASSERT_TRUE(WidgetFinder::activate(panel, "add_button"));
  ASSERT_TRUE(waitUntilClosed());
  const auto holdings = holdingsOf("x");
  ASSERT_EQ(1u, holdings.size());
  EXPECT_DOUBLE_EQ(150, holdings.front().units());
  EXPECT_DOUBLE_EQ(150, holdings.front().costBasis());
  EXPECT_EQ(1u, stored().size());
}

// USD cash does not match the sheet's EUR, so a new "Cash" holding of 100 units at price 1 in EUR
// appears. The test expects it first in the list.
TEST_F(TransferTest, ToABrokerWithDollarCashOnlyCreatesEuroCash) {
  world_.seedAccount(named("x", "broker"));
  world_.seedHolding(InvestmentHolding({.id = "usd", .accountId = "x", .name = "Dollars", .assetClass = "cash",
                                        .units = 10, .price = 1, .currency = "USD", .costBasis = 10}));
  auto& panel = transferTo({named("a", "checking"), named("x", "broker")}, std::string("x"));
  ASSERT_TRUE(WidgetFinder::activate(panel, "add_button"));
  ASSERT_TRUE(waitUntilClosed());
  const auto holdings = holdingsOf("x");
  ASSERT_EQ(2u, holdings.size());
  EXPECT_EQ("Cash", holdings.front().name());
  EXPECT_DOUBLE_EQ(100, holdings.front().units());
  EXPECT_DOUBLE_EQ(1, holdings.front().price());
  EXPECT_EQ("EUR", holdings.front().currency());
}

// The receiver is deleted after being chosen; for both a savings and a broker receiver the save
// writes nothing and leaves the sheet open.
TEST_F(TransferTest, AReceiverDeletedAfterOpeningWritesNothingAndTheSheetStaysOpen) {
  for (const char* type : {"savings", "broker"}) {
    auto& panel = transferTo({named("a", "checking"), named("r", type)}, std::string("r"));
    pumpWait(DatabaseService::deleteAccount("r"));
    ASSERT_TRUE(WidgetFinder::activate(panel, "add_button"));
    ASSERT_TRUE(pumpPending());
    EXPECT_TRUE(stored().empty()) << type;
    EXPECT_TRUE(sheetOpen()) << type;
    // Each iteration closes its sheet so the next transferTo opens a new one.
    world_.modalHost().dismissAll();
    ASSERT_TRUE(pumpPending());
  }
}

// A transfer with no receiver chosen is refused.
TEST_F(TransferTest, WithoutAReceiverNothingIsWritten) {
  auto& panel = transferTo({named("a", "checking"), named("s", "savings")}, std::nullopt);
  ASSERT_TRUE(WidgetFinder::activate(panel, "add_button"));
  ASSERT_TRUE(pumpPending());
  EXPECT_TRUE(stored().empty());
  EXPECT_TRUE(sheetOpen());
}

// After the source is switched to "s", receivingAccountId still reports "s". The save treats a
// receiver equal to the source as no receiver and writes nothing.
TEST_F(TransferTest, AReceiverThatBecameTheSourceCountsAsNotChosen) {
  auto& panel = transferTo({named("a", "checking"), named("s", "savings")}, std::string("s"));
  choose(panel, "account", "Account s");
  EXPECT_EQ(std::optional<std::string>("s"), panel.receivingAccountId());
  ASSERT_TRUE(WidgetFinder::activate(panel, "add_button"));
  ASSERT_TRUE(pumpPending());
  EXPECT_TRUE(stored().empty());
  EXPECT_TRUE(sheetOpen());
}

class DebtTest : public AddTransactionSheetTest {};

// With no loan holdings, picking Debt Repayment shows a note instead of a selector.
TEST_F(DebtTest, WithoutDebtsTheSelectorSaysSo) {
  auto* panel = openAdd(kBanks);
  ASSERT_NE(nullptr, panel);
  choose(*panel, "category", "Debt Repayment");
  ASSERT_TRUE(pumpUntil([&] {
    auto* note = WidgetFinder::findByName(*panel, "debt_note");
    return note && WidgetFinder::isShowing(*note);
  }));
  EXPECT_EQ("No debts found to link.", WidgetFinder::labelText(*panel, "debt_note"));
}

// A line-of-credit account with a "loan" holding makes the debt selector appear. Two saves follow:
// "Instalment" with the loan picked and "Unlinked" without. Only the first row gets
// linkedHoldingId "loan".
TEST_F(DebtTest, APickedLoanIsLinkedAndNoPickLinksNothing) {
  world_.seedAccount(named("credit", "line_of_credit"));
  world_.seedHolding(InvestmentHolding({.id = "loan", .accountId = "credit", .name = "Car loan",
                                        .assetClass = "loan", .units = 1, .price = 1000, .currency = "EUR"}));
  for (const bool pick : {true, false}) {
    auto* panel = openAdd(kBanks);
    ASSERT_NE(nullptr, panel);
    choose(*panel, "category", "Debt Repayment");
    ASSERT_TRUE(pumpUntil([&] {
      auto* choice = WidgetFinder::findByName(*panel, "debt_choice");
      return choice && WidgetFinder::isShowing(*choice);
    }));
    EXPECT_EQ("Select Debt", WidgetFinder::labelText(*panel, "debt_choice_label"));
    if (pick) choose(*panel, "debt_choice", "Car loan");
    type(panel->form(), pick ? "Instalment" : "Unlinked", "100");
    ASSERT_TRUE(WidgetFinder::activate(*panel, "add_button"));
    ASSERT_TRUE(waitUntilClosed());
  }
  for (const auto& row : stored())
    EXPECT_EQ(row.description() == "Instalment" ? std::optional<std::string>("loan") : std::nullopt,
              row.linkedHoldingId())
        << row.description();
}

TEST_F(DebtTest, ADebtDeletedWhileOpenResetsTheChoice) {
  world_.seedAccount(named("credit", "line_of_credit"));
  world_.seedHolding(InvestmentHolding({.id = "loan", .accountId = "credit", .name = "Car loan",
                                        .assetClass = "loan", .units = 1, .price = 1000, .currency = "EUR"}));
  auto* panel = openAdd(kBanks);
  ASSERT_NE(nullptr, panel);
  choose(*panel, "category", "Debt Repayment");
  // Waits until the LabeledDropDown that contains debt_choice lists exactly the one seeded debt.
  ASSERT_TRUE(pumpUntil([&] { return WidgetFinder::findByName(*panel, "debt_choice") &&
                                     dynamic_cast<LabeledDropDown*>(WidgetFinder::findByName(*panel, "debt_choice")
                                                                        ->get_parent())
                                             ->entries()
                                             .size() == 1; }));
  choose(*panel, "debt_choice", "Car loan");
  EXPECT_EQ(std::optional<std::string>("loan"), panel->form().draft().debtId);
  // Deleting the chosen holding while the sheet is open must clear the draft's debtId.
  pumpWait(DatabaseService::deleteInvestmentHolding("loan"));
  EXPECT_TRUE(pumpUntil([&] { return !panel->form().draft().debtId; }));
}

}  // namespace
}  // namespace vandrelle::testkit
