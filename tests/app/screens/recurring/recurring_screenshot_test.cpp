/*
 * Takes screenshots of the recurring-transactions page, its new-series sheet and a card's menu,
 * for a person to look at. The constructor seeds the accounts the tests need. Each test inserts
 * its series through DatabaseService, then loops over kThemes, and in one test also over two
 * widths. For each theme it applies the theme, shows the page fresh, waits until the expected
 * widgets are present and saves a PNG named after the state, size and theme. The page is shown
 * again after every theme change, so each shot is of a page built under the theme just applied.
 */
#include <string>
#include <utility>

#include "app/widgets/theme_host.h"
#include "app/services/ledger/database_service.h"
#include "platform/clock/iso_date_time.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/recurring/recurring_page_fixture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {
namespace {

// Screenshots of the page and its sheet in both themes, kept in
// test-artifacts/ for a person to look at; nothing is compared pixel by pixel.
class RecurringScreenshotTest : public RecurringPageTest {
 protected:
  RecurringScreenshotTest() {
    // Account "a" is the account that every series built by of() is booked to. Account "c" is a
    // line of credit that holds a loan named "Car loan", the same text the sheet test picks in its
    // debt_account field.
    world_.seedAccount(Account({.id = "a", .name = "Everyday checking", .type = "checking", .currency = "EUR"}));
    world_.seedAccount(Account({.id = "c", .name = "Car finance", .type = "line_of_credit", .currency = "EUR"}));
    world_.seedHolding(InvestmentHolding({.id = "loan", .accountId = "c", .name = "Car loan", .assetClass = "loan",
                                          .units = 1, .price = 0, .currency = "EUR", .costBasis = 9000,
                                          .acquisitionDate = localDate(2026, 1, 1)}));
  }

  // Fixes the account to "a" and the currency to EUR, so only the fields that differ between the
  // shown series are arguments. `first` becomes the series' nextDate.
  static RecurringTransaction of(const std::string& id, const std::string& description, const std::string& category,
                                 double amount, bool isIncome, const std::string& frequency, LocalDateTime first,
                                 bool active) {
    return RecurringTransaction({.id = id, .accountId = "a", .amount = amount, .description = description,
                                 .category = category, .isIncome = isIncome, .currency = "EUR",
                                 .frequency = frequency, .nextDate = first, .isActive = active});
  }
};

TEST_F(RecurringScreenshotTest, PageWithActiveAndPausedSeries) {
  // The five series mix income and expenses, monthly, weekly and yearly frequencies, and two
  // paused entries (netflix and insurance), so both active and paused cards appear.
  // waitForCards(5) below depends on this count.
  for (const auto& s : {of("salary", "Salary", "Salary", 3200, true, "monthly", localDate(2026, 1, 25), true),
                        of("rent", "Rent", "Housing and Utilities", 1200, false, "monthly", localDate(2026, 3, 5), true),
                        of("netflix", "Netflix", "Subscriptions", 12.5, false, "monthly", localDate(2026, 6, 12), false),
                        of("gym", "Gym membership", "Health", 9.99, false, "weekly", localDate(2026, 11, 2), true),
                        of("insurance", "Car insurance", "Transportation", 640, false, "yearly", localDate(2027, 2, 1),
                           false)})
    pumpWait(DatabaseService::insertRecurringTransaction(s));
  // Takes one shot for each pair of width and theme: the world's default width is saved as
  // "narrow" and 1100 as "wide".
  for (const auto& [width, size] : {std::pair{ScreenWorld::kDefaultWidth, "narrow"}, std::pair{1100, "wide"}}) {
    for (const auto& [theme, name] : kThemes) {
      // The theme is applied before showPage, so the page built next already uses it.
      ThemeHost::instance().apply(*theme());
      showPage(width);
      // The shot is saved only after all five cards are present, so it never captures a list that
      // is still loading.
      ASSERT_TRUE(waitForCards(5));
      saveShot(std::string("recurring_screen_") + size + "_" + name + ".png");
    }
  }
}

TEST_F(RecurringScreenshotTest, EmptyPage) {
  for (const auto& [theme, name] : kThemes) {
    ThemeHost::instance().apply(*theme());
    auto& page = showPage();
    // No series is inserted in this test, so the test waits for the page's empty-state card, found
    // by its widget name.
    ASSERT_TRUE(pumpUntil([&] { return WidgetFinder::findByName(page, "recurring_empty_card") != nullptr; }));
    saveShot(std::string("recurring_screen_empty_") + name + ".png");
  }
}

TEST_F(RecurringScreenshotTest, SheetWithTheDebtAccount) {
  // The page is shown once. The sheet is opened fresh for each theme and closed at the end of each
  // pass.
  showPage();
  for (const auto& [theme, name] : kThemes) {
    ThemeHost::instance().apply(*theme());
    auto& sheet = openNew();
    // Fills in the description and the amount before choosing the category and the debt account.
    type(sheet, "Car loan instalment", "310.00");
    choose(sheet, "category", "Debt Repayment");
    choose(sheet, "debt_account", "Car loan");
    saveShot(std::string("recurring_sheet_debt_") + name + ".png");
    // Every modal is dismissed, and the test waits until it has closed, so the next theme's
    // openNew starts with no sheet already on the stack.
    world_.modalHost().dismissAll();
    ASSERT_TRUE(waitUntilClosed());
  }
}

TEST_F(RecurringScreenshotTest, CardMenu) {
  // Inserts one paused series, so exactly one card appears and waitForCards(1) can succeed.
  pumpWait(DatabaseService::insertRecurringTransaction(
      of("netflix", "Netflix", "Subscriptions", 12.5, false, "monthly", localDate(2026, 6, 12), false)));
  for (const auto& [theme, name] : kThemes) {
    ThemeHost::instance().apply(*theme());
    showPage();
    ASSERT_TRUE(waitForCards(1));
    auto& netflix = card("Netflix");
    // Keeps calling openMenu until the menu is on screen, and fails the test if it never appears.
    ASSERT_TRUE(openUntilOnScreen(netflix.menu(), [&] { netflix.openMenu(); }));
    // Saves the menu's own toplevel rather than the page window.
    saveShot(*netflix.menu().get_toplevel(), std::string("recurring_menu_") + name + ".png");
    // The menu is closed, so the next pass opens it again under the new theme.
    netflix.menu().popdown();
  }
}

}  // namespace
}  // namespace vandrelle::testkit
