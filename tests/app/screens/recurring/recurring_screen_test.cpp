/*
 * Drives the recurring transactions page end to end through the fixture: what it shows, how the
 * sheet opens for new and edited series, what a save writes, and which transactions the recurring
 * engine generates. The world's clock stands at ScreenWorld::kNow, Dec 14, 2026 at 12:00 by the
 * expected ids. Most tests seed one account, open the sheet, type, save, then read stored series
 * and transactions. Generated transactions are recognised by the id prefix rt-<series id>-
 * followed by the occurrence time. A second fixture adds a credit account with a loan and a stock
 * holding for the debt-repayment flow.
 */
#include "app/screens/recurring/recurring_screen.h"

#include <gtkmm/comboboxtext.h>

#include "app/widgets/theme_host.h"
#include "app/shell/page_index.h"
#include "app/providers/exchange_rate_provider.h"
#include "app/providers/providers.h"
#include "app/services/ledger/database_service.h"
#include "app/services/ledger/recurring_engine.h"
#include "app/widgets/date_picker_dialog.h"
#include "app/widgets/labeled_drop_down.h"
#include "app/widgets/labeled_text_field.h"
#include "platform/clock/iso_date_time.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/recurring/recurring_page_fixture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/real_input.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {
namespace {


// Midnight of the current day: a series starting here falls due at once, and its occurrences carry
// this time rather than kNow's noon.
const LocalDateTime kMidnight = localDate(2026, 12, 14);

class RecurringScreenTest : public RecurringPageTest {
 protected:
  // Reads the label the combo box shows, e.g. Monthly rather than the stored monthly.
  std::string shown(Gtk::Widget& root, const std::string& field) {
    return dynamic_cast<Gtk::ComboBoxText&>(WidgetFinder::requireByName(root, field)).get_active_text();
  }
  std::size_t transactionsOf(const std::string& seriesId) {
    std::size_t count = 0;
    // The trailing dash keeps series s from also counting rows of a series such as sx.
    for (const auto& t : storedTransactions()) count += t.id().starts_with("rt-" + seriesId + "-");
    return count;
  }
};

TEST_F(RecurringScreenTest, ShowsTheHeaderAndTheEmptyCard) {
  auto& page = showPage();
  EXPECT_EQ(RecurringScreen::kTitle, WidgetFinder::labelText(page, "page_title"));
  // Pins the title text itself, not just agreement between kTitle and the label.
  EXPECT_EQ("Recurring Transactions", std::string(RecurringScreen::kTitle));
  EXPECT_EQ("Automatically generate transactions on schedule", WidgetFinder::labelText(page, "recurring_subtitle"));
  // The empty card appears only once the series load has answered, hence the wait.
  ASSERT_TRUE(pumpUntil([&] { return WidgetFinder::findByName(page, "recurring_empty_card") != nullptr; }));
  EXPECT_EQ("No recurring transactions", WidgetFinder::labelText(page, "recurring_empty_title"));
  EXPECT_EQ("Tap + to add salary, rent, subscriptions...", WidgetFinder::labelText(page, "recurring_empty_hint"));
  EXPECT_EQ("Add recurring transaction",
            WidgetFinder::requireByName(page, "recurring_add_button").get_accessible()->get_name());
}

TEST_F(RecurringScreenTest, WithoutAnAccountAddAndEditOpenNothing) {
  auto& page = showPage();
  // With no account seeded, pressing + lets both loads answer and still opens no sheet.
  pressAddAndSettle();
  EXPECT_FALSE(sheetOpen());
  // Both edit routes, the page action and showRecurringDialog, are tried directly, since there is
  // no card whose menu could be used.
  page.act(series("s", "Gym", ScreenWorld::kNow), RecurringAction::edit);
  pumpWait(showRecurringDialog(world_.context(), series("s", "Gym", ScreenWorld::kNow)));
  EXPECT_TRUE(pumpPending());
  EXPECT_FALSE(sheetOpen());
  // Nothing is reported either: no snack bar appears.
  EXPECT_FALSE(world_.snackBarHost().current());
}

TEST_F(RecurringScreenTest, BackLeadsToTheMorePage) {
  auto& page = showPage();
  // The page is made the current index first, so back has a page to leave from.
  showPageIndex(world_.container(), page_index::kRecurring);
  ASSERT_TRUE(WidgetFinder::activate(page, "back_button"));
  EXPECT_EQ(page_index::kMore, world_.container().read(currentIndexProvider));
}

TEST_F(RecurringScreenTest, ANewSheetOpensOnItsDefaultsAndStoresTheBaseCurrency) {
  // Seeded as Zeta then Alpha, yet the sheet shows Alpha, so the default is the first account in
  // the loaded list, not the first seeded.
  world_.seedAccount(Account({.id = "z", .name = "Zeta", .type = "checking", .currency = "GBP"}));
  world_.seedAccount(Account({.id = "a", .name = "Alpha", .type = "savings", .currency = "GBP"}));
  // The base currency USD differs from the accounts' GBP; the saved series takes USD and the
  // amount field shows a $ prefix.
  baseCurrencyProvider.notifierIn(world_.container()).set("USD");
  showPage();
  auto& sheet = openNew();
  auto& top = *world_.modalHost().topContent();
  EXPECT_EQ("New Recurring Transaction", WidgetFinder::labelText(top, "sheet_title"));
  EXPECT_EQ("Salary", shown(sheet, "category"));
  EXPECT_EQ("Alpha", shown(sheet, "account"));
  EXPECT_EQ("Monthly", shown(sheet, "frequency"));
  EXPECT_EQ((std::vector<std::string>{"Weekly", "Monthly", "Yearly"}),
            dynamic_cast<LabeledDropDown&>(*WidgetFinder::requireByName(sheet, "frequency").get_parent()).entries());
  // kind_0 is on by default, and the stored series is not income.
  EXPECT_TRUE(dynamic_cast<Gtk::ToggleButton&>(WidgetFinder::requireByName(sheet, "kind_0")).get_active());
  EXPECT_FALSE(dynamic_cast<Gtk::ToggleButton&>(WidgetFinder::requireByName(sheet, "kind_1")).get_active());
  EXPECT_EQ("First date: Dec 14, 2026",
            WidgetFinder::requireByName(sheet, "first_date_row").get_accessible()->get_name());
  // The debt field shows only for a repayment category, so Salary hides it.
  EXPECT_FALSE(WidgetFinder::isShowing(WidgetFinder::requireByName(sheet, "debt_account")));
  EXPECT_EQ("Create", WidgetFinder::requireByName(sheet, "save_button").get_accessible()->get_name());
  auto& description = dynamic_cast<LabeledTextField&>(WidgetFinder::requireByName(sheet, "description"));
  EXPECT_EQ("e.g. Netflix, Rent, Salary", description.entry().get_placeholder_text());
  EXPECT_EQ("Description", description.entry().get_accessible()->get_name());
  EXPECT_NE(nullptr, WidgetFinder::findLabelWithText(sheet, "$ "));

  type(sheet, "Salary", "3000");
  save(sheet);
  ASSERT_TRUE(waitUntilClosed());
  const auto stored = storedSeries();
  ASSERT_EQ(1u, stored.size());
  EXPECT_EQ("USD", stored[0].currency());
  EXPECT_EQ("a", stored[0].accountId());
  EXPECT_EQ("Salary", stored[0].category());
  EXPECT_FALSE(stored[0].isIncome());
  EXPECT_EQ("monthly", stored[0].frequency());
  EXPECT_EQ(ScreenWorld::kNow, stored[0].nextDate());
  EXPECT_TRUE(stored[0].isActive());
  // The id is generated; only its length is pinned.
  EXPECT_EQ(36u, stored[0].id().size());
  ASSERT_TRUE(waitForCards(1));
  // The card shows the expense sign and the base currency symbol: -$3000.00.
  EXPECT_EQ("-$3000.00", card("Salary").face().amount());
}

TEST_F(RecurringScreenTest, AMonthlySeriesDatedTodayCreatesOneTransactionAndSavingAgainNoSecond) {
  world_.seedAccount(ScreenWorld::account("a"));
  auto& page = showPage();
  auto& sheet = openNew();
  type(sheet, "Rent", "1200");
  choose(sheet, "category", "Housing and Utilities");
  choose(sheet, "frequency", "Monthly");
  save(sheet);
  ASSERT_TRUE(waitUntilClosed());

  const auto stored = storedSeries();
  ASSERT_EQ(1u, stored.size());
  const std::string id = stored[0].id();
  auto rows = storedTransactions();
  ASSERT_EQ(1u, rows.size());
  // The row id joins the series id and the occurrence time in ISO form; the next check pins that
  // form literally.
  EXPECT_EQ("rt-" + id + "-" + toIsoString(ScreenWorld::kNow), rows[0].id());
  EXPECT_EQ("rt-" + id + "-2026-12-14T12:00:00.000", rows[0].id());
  EXPECT_DOUBLE_EQ(1200, rows[0].amount());
  EXPECT_EQ("Rent", rows[0].description());

  ASSERT_TRUE(waitForCards(1));
  auto& rent = card("Rent");
  EXPECT_EQ("Rent", rent.face().description());
  // Frequency label and first date, joined by a bullet with two spaces on each side.
  EXPECT_EQ("Monthly  \u2022  First: Dec 14, 2026", rent.face().schedule());
  EXPECT_EQ("-€1200.00", rent.face().amount());
  EXPECT_EQ(ThemeHost::instance().colors().danger, rent.face().amountColour());
  // The card's accessible name joins description, schedule and amount with commas.
  EXPECT_EQ("Rent, Monthly  \u2022  First: Dec 14, 2026, -€1200.00", rent.get_accessible()->get_name());
  EXPECT_EQ("Options", WidgetFinder::requireByName(rent, "series_menu_button").get_accessible()->get_name());

  auto& again = openEdit("Rent");
  EXPECT_EQ("Edit Recurring Transaction", WidgetFinder::labelText(*world_.modalHost().topContent(), "sheet_title"));
  EXPECT_EQ("Save", WidgetFinder::requireByName(again, "save_button").get_accessible()->get_name());
  EXPECT_EQ("1200.00", dynamic_cast<LabeledTextField&>(WidgetFinder::requireByName(again, "amount")).text());
  // Saving the unchanged series again must neither generate the same occurrence twice nor add a
  // second series.
  save(again);
  ASSERT_TRUE(waitUntilClosed());
  EXPECT_EQ(1u, storedTransactions().size());
  EXPECT_EQ(1u, storedSeries().size());
  (void)page;
}

TEST_F(RecurringScreenTest, AFirstDateThreeMonthsBackCreatesItsFourOccurrencesAtOnce) {
  world_.seedAccount(ScreenWorld::account("a"));
  showPage();
  auto& sheet = openNew();
  type(sheet, "Gym", "30");
  // Monthly from Sep 14 to Dec 14 gives four dates: Sep 14, Oct 14, Nov 14 and the current day.
  pickFirstDate(sheet, localDate(2026, 9, 14));
  EXPECT_EQ("First date: Sep 14, 2026", WidgetFinder::requireByName(sheet, "first_date_row").get_accessible()->get_name());
  save(sheet);
  ASSERT_TRUE(waitUntilClosed());
  const std::string id = storedSeries().at(0).id();
  std::vector<std::string> ids;
  for (const auto& t : storedTransactions()) ids.push_back(t.id());
  std::sort(ids.begin(), ids.end());
  // Picked dates are whole days, so every id uses midnight, including the last one, which uses
  // kMidnight rather than kNow.
  EXPECT_EQ((std::vector<std::string>{recurringTransactionId(id, localDate(2026, 9, 14)),
                                      recurringTransactionId(id, localDate(2026, 10, 14)),
                                      recurringTransactionId(id, localDate(2026, 11, 14)),
                                      recurringTransactionId(id, kMidnight)}),
            ids);
}

TEST_F(RecurringScreenTest, EditingTheFirstDateKeepsWhatWasGeneratedAndAddsTheNewSchedule) {
  world_.seedAccount(ScreenWorld::account("a"));
  // Monthly from Nov 1 has fallen due on Nov 1 and Dec 1 by Dec 14, giving two rows.
  seedSeries(series("s", "Gym", localDate(2026, 11, 1)));
  ASSERT_EQ(2u, transactionsOf("s"));
  showPage();
  ASSERT_TRUE(waitForCards(1));
  auto& sheet = openEdit("Gym");
  // Moving the first date to Nov 20 adds that occurrence while the two earlier rows stay, giving
  // three; the stored next date becomes the picked day.
  pickFirstDate(sheet, localDate(2026, 11, 20));
  save(sheet);
  ASSERT_TRUE(waitUntilClosed());
  EXPECT_EQ(3u, transactionsOf("s"));
  EXPECT_EQ(localDate(2026, 11, 20), storedSeries().at(0).nextDate());
}

TEST_F(RecurringScreenTest, OpenCardMenuAndItsEntriesAreInTheApplicationsAccessibleTree) {
  world_.seedAccount(ScreenWorld::account("a"));
  seedSeries(series("s", "Gym", kMidnight));
  showPage();
  ASSERT_TRUE(waitForCards(1));
  auto& gym = card("Gym");
  // Another test sharing the X server may hold the pointer's grab a moment.
  ASSERT_TRUE(testkit::openUntilOnScreen(gym.menu(), [&] { gym.openMenu(); }));
  // Both the popup and every entry must sit under the application's accessible root.
  EXPECT_TRUE(testkit::isUnderApplicationAccessible(gym.menu()));
  for (Gtk::Widget* item : gym.menu().get_children())
    EXPECT_TRUE(testkit::isUnderApplicationAccessible(*item)) << item->get_accessible()->get_name();
  gym.menu().popdown();
}

TEST_F(RecurringScreenTest, PausingWritesNothingAndResumingCreatesWhatFellDue) {
  world_.seedAccount(ScreenWorld::account("a"));
  seedSeries(series("s", "Gym", kMidnight));
  ASSERT_EQ(1u, transactionsOf("s"));
  showPage();
  ASSERT_TRUE(waitForCards(1));
  // An active series offers Pause; once paused, the middle entry reads Resume.
  EXPECT_EQ((std::vector<std::string>{"Edit", "Pause", "Delete"}), menuLabels("Gym"));

  chooseInMenu("Gym", "Pause");
  // Waits for the store first and then for the card, which reloads after the write lands.
  ASSERT_TRUE(pumpUntil([&] { return !storedSeries().at(0).isActive(); }));
  ASSERT_TRUE(pumpUntil([&] { return !card("Gym").series().isActive(); }));
  EXPECT_EQ(1u, transactionsOf("s"));
  EXPECT_EQ((std::vector<std::string>{"Edit", "Resume", "Delete"}), menuLabels("Gym"));
  EXPECT_EQ("-€25.00", card("Gym").face().amount());

  // From a Dec 14 midnight start, moving the clock to Feb 14, 2027 noon makes Jan 14 and Feb 14
  // due.
  Clock::setNowForTesting(localDateTime(2027, 2, 14, 12, 0));
  pumpWait(DatabaseService::processRecurringTransactions());  // a start-up run meanwhile: nothing while paused
  EXPECT_EQ(1u, transactionsOf("s"));
  chooseInMenu("Gym", "Resume");
  // Resuming catches up both missed occurrences: 1 + 2 = 3.
  ASSERT_TRUE(pumpUntil([&] { return transactionsOf("s") == 3u; }));
  ASSERT_TRUE(pumpUntil([&] { return card("Gym").series().isActive(); }));
  EXPECT_EQ((std::vector<std::string>{"Edit", "Pause", "Delete"}), menuLabels("Gym"));
}

TEST_F(RecurringScreenTest, TheListIsOrderedByFirstDateWithIncomeInSuccessAndExpensesInDanger) {
  world_.seedAccount(ScreenWorld::account("a"));
  seedSeries(series("late", "Later", localDate(2027, 3, 1)));
  // Only the id and date are taken from this helper series; what gets seeded is a 3200 Salary
  // income.
  auto income = series("early", "Earlier", localDate(2026, 1, 1));
  seedSeries(RecurringTransaction({.id = income.id(), .accountId = "a", .amount = 3200, .description = "Earlier",
                                   .category = "Salary", .isIncome = true, .currency = "EUR",
                                   .frequency = "monthly", .nextDate = income.nextDate()}));
  // A paused series still appears in the list, in its date position.
  seedSeries(series("mid", "Middle", localDate(2026, 6, 1), false));
  auto& page = showPage();
  ASSERT_TRUE(waitForCards(3));
  std::vector<std::string> order;
  for (Gtk::Widget* widget : WidgetFinder::findAllByName(page, "series_card"))
    order.push_back(dynamic_cast<RecurringSeriesCard&>(*widget).series().description());
  // Order follows the first dates (Jan 1 2026, Jun 1 2026, Mar 1 2027), not the order seeded.
  EXPECT_EQ((std::vector<std::string>{"Earlier", "Middle", "Later"}), order);
  EXPECT_EQ("+€3200.00", card("Earlier").face().amount());
  EXPECT_EQ(ThemeHost::instance().colors().success, card("Earlier").face().amountColour());
  EXPECT_EQ(ThemeHost::instance().colors().danger, card("Later").face().amountColour());
}

TEST_F(RecurringScreenTest, AnInvalidDescriptionOrAmountWritesNothingAndKeepsTheSheetOpen) {
  world_.seedAccount(ScreenWorld::account("a"));
  showPage();
  auto& sheet = openNew();
  // Each bad pair is typed over the previous one in the same sheet, which must stay open
  // throughout.
  const std::pair<std::string, std::string> cases[] = {
      {"", "12.5"}, {"   ", "12.5"}, {"Netflix", ""}, {"Netflix", "0"}, {"Netflix", "-5"}, {"Netflix", "12,5"}};
  for (const auto& [description, amount] : cases) {
    type(sheet, description, amount);
    save(sheet);
    EXPECT_TRUE(storedSeries().empty()) << "'" << description << "' '" << amount << "'";
    EXPECT_TRUE(sheetOpen()) << description << " " << amount;
    EXPECT_FALSE(world_.snackBarHost().current()) << description << " " << amount;
    auto& field = dynamic_cast<LabeledTextField&>(WidgetFinder::requireByName(sheet, "amount"));
    // Only the amount field is checked for the refused mark; in the two blank-description cases,
    // 12.5 stays unmarked.
    EXPECT_EQ(amount != "12.5", field.isRefused()) << "'" << amount << "': the amount is marked when it stopped the save";
  }
  type(sheet, "Netflix", "12.5");
  save(sheet);
  ASSERT_TRUE(waitUntilClosed());
  ASSERT_TRUE(waitForCards(1));
  EXPECT_EQ("-€12.50", card("Netflix").face().amount());
}

TEST_F(RecurringScreenTest, EnterInTheAmountFieldSavesAndEscapeClosesWithoutWriting) {
  world_.seedAccount(ScreenWorld::account("a"));
  showPage();
  auto& first = openNew();
  type(first, "Netflix", "9.99");
  // Escape is sent to the window, not to the sheet, and still closes it without a write.
  WidgetFinder::pressKey(world_.window(), GDK_KEY_Escape);
  ASSERT_TRUE(waitUntilClosed());
  EXPECT_TRUE(storedSeries().empty());

  auto& sheet = openNew();
  type(sheet, "Netflix", "9.99");
  // Return is sent while focus is in the amount entry.
  dynamic_cast<LabeledTextField&>(WidgetFinder::requireByName(sheet, "amount")).entry().grab_focus();
  WidgetFinder::pressKey(world_.window(), GDK_KEY_Return);
  ASSERT_TRUE(waitUntilClosed());
  EXPECT_EQ(1u, storedSeries().size());
}

class RecurringDebtTest : public RecurringScreenTest {
 protected:
  // Both holdings sit on the credit account, and only the loan is a liability, so the debt list
  // holds just Car loan.
  RecurringDebtTest() {
    world_.seedAccount(ScreenWorld::account("a"));
    world_.seedAccount(ScreenWorld::account("credit", "EUR", "line_of_credit"));
    world_.seedHolding(InvestmentHolding({.id = "loan", .accountId = "credit", .name = "Car loan",
                                          .assetClass = "loan", .units = 1, .price = 0, .currency = "EUR",
                                          .costBasis = 9000, .acquisitionDate = localDate(2026, 1, 1)}));
    world_.seedHolding(InvestmentHolding({.id = "fund", .accountId = "credit", .name = "Fund",
                                          .assetClass = "stocks", .units = 1, .price = 10, .currency = "EUR",
                                          .acquisitionDate = localDate(2026, 1, 1)}));
  }
  bool debtShown(RecurringSheetPanel& sheet) {
    return WidgetFinder::isShowing(WidgetFinder::requireByName(sheet, "debt_account"));
  }
};

TEST_F(RecurringDebtTest, ARepaymentWithoutADebtAsksForOneAndWithALoanIsSavedLinked) {
  showPage();
  auto& sheet = openNew();
  type(sheet, "Car", "300");
  choose(sheet, "category", "Debt Repayment");
  ASSERT_TRUE(debtShown(sheet));
  auto& debt = dynamic_cast<LabeledDropDown&>(*WidgetFinder::requireByName(sheet, "debt_account").get_parent());
  EXPECT_EQ((std::vector<std::string>{"Car loan"}), debt.entries());
  // No entry is preselected even when there is a single choice, so the save asks for one.
  EXPECT_EQ(std::nullopt, debt.shownPosition());
  save(sheet);
  EXPECT_TRUE(sheetOpen());
  EXPECT_TRUE(storedSeries().empty());
  ASSERT_TRUE(world_.snackBarHost().current());
  EXPECT_EQ("Select a debt account for repayment", world_.snackBarHost().current()->message);
  // The prompt stays up for 4000 ms.
  EXPECT_EQ(std::chrono::milliseconds(4000), world_.snackBarHost().current()->duration);

  choose(sheet, "debt_account", "Car loan");
  save(sheet);
  ASSERT_TRUE(waitUntilClosed());
  const auto stored = storedSeries();
  ASSERT_EQ(1u, stored.size());
  EXPECT_EQ(std::optional<std::string>("loan"), stored[0].linkedHoldingId());
  // The link is carried into the generated transaction as well.
  EXPECT_EQ(std::optional<std::string>("loan"), storedTransactions().at(0).linkedHoldingId());
}

TEST_F(RecurringDebtTest, SwitchingAwayFromRepaymentHidesTheDebtAndSavesUnlinked) {
  showPage();
  auto& sheet = openNew();
  type(sheet, "Car", "300");
  choose(sheet, "category", "Debt Repayment");
  choose(sheet, "debt_account", "Car loan");
  choose(sheet, "category", "Groceries");
  EXPECT_FALSE(debtShown(sheet));
  // Leaving the repayment category clears the chosen debt, and returning to it does not restore
  // the choice.
  EXPECT_EQ(std::nullopt, sheet.draft().debtId);
  choose(sheet, "category", "Debt Repayment");
  EXPECT_TRUE(debtShown(sheet));
  EXPECT_EQ(std::nullopt, sheet.draft().debtId);
  choose(sheet, "category", "Groceries");
  save(sheet);
  ASSERT_TRUE(waitUntilClosed());
  EXPECT_EQ(std::nullopt, storedSeries().at(0).linkedHoldingId());
  EXPECT_EQ("Groceries", storedSeries().at(0).category());
}

TEST_F(RecurringDebtTest, ASeriesLinkedToADeletedHoldingOpensWithNoDebtAndAsksForOne) {
  auto linked = RecurringTransaction({.id = "s", .accountId = "credit", .amount = 300, .description = "Car",
                                      .category = "Debt Repayment", .isIncome = false, .currency = "EUR",
                                      .frequency = "monthly", .nextDate = localDate(2027, 1, 1),
                                      .linkedHoldingId = std::string("loan")});
  // Inserted without running the engine and dated 2027, so no transactions exist for it.
  pumpWait(DatabaseService::insertRecurringTransaction(linked));
  showPage();
  ASSERT_TRUE(waitForCards(1));
  // Deleted after the card is shown; the sheet opened afterwards lists no debt and drops the stale
  // link.
  pumpWait(DatabaseService::deleteInvestmentHolding("loan"));
  auto& sheet = openEdit("Car");
  EXPECT_TRUE(debtShown(sheet));
  EXPECT_EQ(std::nullopt, sheet.draft().debtId);
  EXPECT_TRUE(dynamic_cast<LabeledDropDown&>(*WidgetFinder::requireByName(sheet, "debt_account").get_parent())
                  .entries()
                  .empty());
  save(sheet);
  EXPECT_TRUE(sheetOpen());
  ASSERT_TRUE(world_.snackBarHost().current());
  EXPECT_EQ("Select a debt account for repayment", world_.snackBarHost().current()->message);
}

TEST_F(RecurringScreenTest, RepeatedCategoryNamesAreToldApartByPositionAndStoreTheName) {
  world_.seedAccount(ScreenWorld::account("a"));
  showPage();
  auto& sheet = openNew();
  auto& category = dynamic_cast<LabeledDropDown&>(*WidgetFinder::requireByName(sheet, "category").get_parent());
  const auto entries = category.entries();
  std::vector<std::size_t> others;
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i] == "Others") others.push_back(i);
  ASSERT_EQ(2u, others.size());
  // Chooses by position to get the second Others, since choosing by name would take the first.
  category.choose(others[1]);
  EXPECT_EQ(std::optional<std::size_t>(others[1]), category.shownPosition());
  type(sheet, "Misc", "5");
  save(sheet);
  ASSERT_TRUE(waitUntilClosed());
  // Only the name is stored, so either Others entry saves the same value.
  EXPECT_EQ("Others", storedSeries().at(0).category());
}

TEST_F(RecurringScreenTest, ThePickerReachesTenYearsAheadAndTheFirstDateOfAnEditedSeries) {
  world_.seedAccount(ScreenWorld::account("a"));
  pumpWait(DatabaseService::insertRecurringTransaction(series("far", "Far", localDate(2040, 1, 1))));
  showPage();
  ASSERT_TRUE(waitForCards(1));
  struct Case {
    bool edit;
    LocalDateTime day;
    bool allowed;
  };
  // The last day the picker accepts for a new series, counted from the current time.
  const auto lastDay = ScreenWorld::kNow + RecurringSheetPanel::kPickerReach;
  // A new series accepts 1900-01-01 through lastDay; the edited 2040 series opens on its own date
  // and accepts both that date and 2038-06-01.
  const Case cases[] = {
      {false, localDate(1900, 1, 1), true},
      {false, localDate(1899, 12, 31), false},
      {false, lastDay, true},
      {false, lastDay + std::chrono::days(1), false},
      {true, localDate(2040, 1, 1), true},
      {true, localDate(2038, 6, 1), true},
  };
  for (const auto& c : cases) {
    auto& sheet = c.edit ? openEdit("Far") : openNew();
    const auto depth = world_.modalHost().depth();
    ASSERT_TRUE(WidgetFinder::activate(sheet, "first_date_row"));
    ASSERT_TRUE(pumpUntil([&] { return world_.modalHost().depth() > depth; }));
    auto& picker =
        dynamic_cast<DatePickerDialog&>(WidgetFinder::requireByName(*world_.modalHost().topContent(), "date_picker"));
    if (c.edit) {
      EXPECT_EQ(std::chrono::floor<std::chrono::days>(localDate(2040, 1, 1)), picker.shownDay());
    }
    picker.showDay(std::chrono::floor<std::chrono::days>(c.day));
    // The OK button's sensitivity is what marks a day as allowed or not.
    EXPECT_EQ(c.allowed, WidgetFinder::requireByName(picker, "date_picker_ok").get_sensitive()) << toIsoString(c.day);
    // Closes both the picker and the sheet before the next case.
    world_.modalHost().dismissAll();
    ASSERT_TRUE(pumpUntil([&] { return !sheetOpen(); }));
  }
}

TEST_F(RecurringScreenTest, ACreateAfterAFailedRunReplacesTheSeriesItWrote) {
  world_.seedAccount(ScreenWorld::account("a"));
  showPage();
  auto& sheet = openNew();
  type(sheet, "Rent", "1200");
  // Installed after the sheet opened and before the save, so the series write succeeds and the
  // transaction insert fails.
  refuseTransactions();
  save(sheet);
  EXPECT_TRUE(sheetOpen());
  ASSERT_EQ(1u, storedSeries().size());
  // The series left by the failed run carries the sheet's own id, and the retry reuses it.
  EXPECT_EQ(sheet.seriesId(), storedSeries()[0].id());
  EXPECT_TRUE(storedTransactions().empty());

  acceptTransactions();
  save(sheet);
  ASSERT_TRUE(waitUntilClosed());
  const auto stored = storedSeries();
  ASSERT_EQ(1u, stored.size());
  // The retry replaces that series rather than adding a second one, and generates the one
  // occurrence due today.
  EXPECT_EQ(1u, transactionsOf(stored[0].id()));
}

TEST_F(RecurringScreenTest, DeleteAsksFirstAndKeepsTheGeneratedTransactions) {
  world_.seedAccount(ScreenWorld::account("a"));
  seedSeries(series("s", "Gym", localDate(2026, 11, 1)));
  ASSERT_EQ(2u, transactionsOf("s"));
  showPage();
  ASSERT_TRUE(waitForCards(1));
  // Cancels first, then confirms, on the same card.
  for (const bool confirm : {false, true}) {
    chooseInMenu("Gym", "Delete");
    ASSERT_TRUE(pumpUntil([&] { return sheetOpen(); }));
    auto& dialog = *world_.modalHost().topContent();
    EXPECT_EQ("Delete Recurring Transaction", WidgetFinder::labelText(dialog, "confirmation_title"));
    EXPECT_EQ("Are you sure you want to delete this recurring transaction?",
              WidgetFinder::labelText(dialog, "confirmation_message"));
    EXPECT_EQ("Cancel", WidgetFinder::labelText(dialog, "confirmation_cancel"));
    EXPECT_EQ("Delete", WidgetFinder::labelText(dialog, "confirmation_delete"));
    ASSERT_TRUE(WidgetFinder::activate(dialog, confirm ? "confirmation_delete" : "confirmation_cancel"));
    ASSERT_TRUE(pumpUntil([&] { return !sheetOpen(); }));
    if (confirm) {
      ASSERT_TRUE(pumpUntil([&] { return storedSeries().empty(); }));
      ASSERT_TRUE(pumpUntil([&] { return WidgetFinder::findByName(*page_, "recurring_empty_card") != nullptr; }));
    } else {
      // A store round trip after cancelling lets any delete that had started answer before the
      // series are counted.
      pumpWait(DatabaseService::getAccounts());
      EXPECT_EQ(1u, storedSeries().size());
    }
    // Both generated rows remain after either choice.
    EXPECT_EQ(2u, transactionsOf("s")) << confirm;
  }
}

}  // namespace
}  // namespace vandrelle::testkit
