/*
 * Seeds one account of each kind the account page shows: a cash account with fourteen
 * transactions, a broker account with two holdings, and a pension account that carries only a
 * balance. It then saves screenshots of each in the light and dark themes, plus one of the cash
 * page at a wide size. Before each shot it waits for the account to load, for the cash page's
 * trend, for pending work and for a drawn frame. A last shot opens the update-balance sheet on the
 * pension page in the dark theme.
 */
#include "app/widgets/theme_host.h"
#include "platform/clock/iso_date_time.h"
#include "tests/app/screens/accounts/account_page_fixture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {
namespace {

// The three kinds of page, narrow and wide, in both themes, for people to
// look at.
TEST_F(AccountPageTest, ScreenshotsOfTheThreeKindsOfPage) {
  world_.seedAccount(Account({.id = "cash", .name = "Everyday", .type = "checking", .currency = "EUR",
                              .institution = "Northwind Bank"}));
  std::vector<Transaction> rows;
  // Row i has amount 20 + 7i, so row 13 has 111. Every fourth row (i = 0, 4, 8, 12) gets the true
  // flag and the Salary label, and the rest get Groceries. Each date steps back nine days, so row
  // 13 falls 117 days before row 0.
  for (int i = 0; i < 14; ++i)
    rows.push_back(ScreenWorld::transaction("t" + std::to_string(i), "cash", 20.0 + 7 * i, i % 4 == 0,
                                            i % 4 == 0 ? "Salary" : "Groceries", "EUR",
                                            localDate(2026, 12, 10) - std::chrono::days(9 * i)));
  world_.seedTransactions(rows);
  world_.seedAccount(account("broker", "broker"));
  world_.seedHolding(stock("s", "broker"));
  world_.seedHolding(InvestmentHolding({.id = "c", .accountId = "broker", .name = "Euro cash", .assetClass = "cash",
                                        .units = 1250, .price = 1, .currency = "EUR"}));
  world_.seedAccount(Account({.id = "pension", .name = "Old Pension", .type = "pension", .balance = 18250.75,
                              .currency = "CHF", .institution = "Alpine Life"}));
  struct Case {
    std::string id;
    const char* file;
    int width;
  };
  // The first three cases are narrow (420), one per kind of page. The cash page comes again at
  // 1280 to show the wide layout. Each file name gets a _light or _dark ending.
  const Case cases[] = {{"cash", "account_page_cash", 420},       {"broker", "account_page_broker", 420},
                        {"pension", "account_page_balance", 420}, {"cash", "account_page_cash_wide", 1280}};
  for (const auto& c : cases) {
    for (bool dark : {false, true}) {
      // The theme is applied before showPage, so the page is shown under the theme being shot.
      ThemeHost::instance().apply(dark ? AppTheme::darkTheme() : AppTheme::lightTheme());
      showPage(c.id, c.width, 860);
      ASSERT_TRUE(waitForAccount(c.id)) << c.file;
      if (c.id == "cash") {
        // Only the cash case waits for its trend to exist before the shot.
        ASSERT_TRUE(pumpUntil([&] { return page_->page()->trend() != nullptr; })) << c.file;
      }
      ASSERT_TRUE(pumpPending());
      // Waiting for a drawn frame after the pending work lets the screenshot show the page as it
      // settled.
      ASSERT_TRUE(waitForNextFrame(*page_));
      saveScreenshot(world_.window(), std::string(c.file) + (dark ? "_dark.png" : "_light.png"));
    }
  }
  ThemeHost::instance().apply(AppTheme::darkTheme());
  showPage(std::string("pension"));
  ASSERT_TRUE(waitForAccount("pension"));
  // On the pension page the action opens the update-balance sheet as the top route, which is the
  // frame waited for next.
  pressAction();
  ASSERT_TRUE(waitForNextFrame(topRoute()));
  saveScreenshot(world_.window(), "update_balance_sheet_dark.png");
}

}  // namespace
}  // namespace vandrelle::testkit
