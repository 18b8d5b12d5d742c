/*
 * Takes screenshots of the net-worth page in each theme of kThemes: the accounts tab before and
 * after accounts are seeded, the allocation tab, and the add-account sheet filled in. The accounts
 * and allocation shots are taken at the default width and at 1100, giving a narrow and a wide
 * layout. Each shot waits, by pumping the main loop, until the widget it depends on exists, so the
 * image is not caught half built.
 */
#include <string>
#include <utility>

#include "app/widgets/theme_host.h"
#include "platform/clock/iso_date_time.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/net_worth/net_worth_page_fixture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {
namespace {

// Screenshots of the page's tabs and its sheet in both themes, kept in
// test-artifacts/ for a person to look at; nothing is compared pixel by pixel.
class NetWorthScreenshotTest : public NetWorthPageTest {
 protected:
  void seedAccounts() {
    // Five accounts in three currencies, including a negative credit-card balance and a brokerage
    // with no balance of its own; waitForTiles(5) below counts on exactly these five.
    world_.seedAccount(Account({.id = "c", .name = "Everyday checking", .type = "checking", .balance = 2450.8,
                                .currency = "EUR", .institution = "Northbank"}));
    world_.seedAccount(Account({.id = "s", .name = "Rainy-day savings", .type = "savings", .balance = 12000,
                                .currency = "USD", .institution = "Northbank"}));
    world_.seedAccount(Account({.id = "b", .name = "Brokerage", .type = "broker", .currency = "EUR",
                                .institution = "Tradewell", .assetClass = "equity"}));
    world_.seedAccount(Account({.id = "e", .name = "Flat in Lisbon", .type = "equity", .balance = 310000,
                                .currency = "EUR", .assetClass = "equity"}));
    world_.seedAccount(Account({.id = "l", .name = "Credit card", .type = "line_of_credit", .balance = -640.25,
                                .currency = "GBP", .institution = "Cardly", .assetClass = "debt"}));
    // The holding belongs to the brokerage "b": 40 units at 110 come to 4400 against a cost basis
    // of 4000.
    world_.seedHolding(InvestmentHolding({.id = "h", .accountId = "b", .name = "World ETF",
                                          .assetClass = "etf", .units = 40, .price = 110, .currency = "EUR",
                                          .costBasis = 4000, .acquisitionDate = localDate(2025, 3, 1)}));
  }

};

TEST_F(NetWorthScreenshotTest, AccountsTabEmptyAndWithTiles) {
  for (const auto& [theme, name] : kThemes) {
    ThemeHost::instance().apply(*theme());
    auto& page = showPage();
    ASSERT_TRUE(pumpUntil([&] { return WidgetFinder::findByName(page, "accounts_empty_card") != nullptr; }));
    saveShot(std::string("net_worth_accounts_empty_") + name + ".png");
  }
  // Seeded only after the empty shots, so those shots find the empty card instead of tiles.
  seedAccounts();
  for (const auto& [width, size] : {std::pair{ScreenWorld::kDefaultWidth, "narrow"}, std::pair{1100, "wide"}}) {
    for (const auto& [theme, name] : kThemes) {
      ThemeHost::instance().apply(*theme());
      showPage(width);
      ASSERT_TRUE(waitForTiles(5));
      saveShot(std::string("net_worth_accounts_") + size + "_" + name + ".png");
    }
  }
}

TEST_F(NetWorthScreenshotTest, AllocationTab) {
  seedAccounts();
  for (const auto& [width, size] : {std::pair{ScreenWorld::kDefaultWidth, "narrow"}, std::pair{1100, "wide"}}) {
    for (const auto& [theme, name] : kThemes) {
      ThemeHost::instance().apply(*theme());
      showPage(width);
      selectTab(NetWorthScreen::kAllocation);
      ASSERT_TRUE(pumpUntil([&] { return WidgetFinder::findByName(*page_, "allocation_columns") != nullptr; }));
      // Once the columns exist, pending main-loop work is also run before the shot is saved.
      ASSERT_TRUE(pumpPending());
      saveShot(std::string("net_worth_allocation_") + size + "_" + name + ".png");
    }
  }
}

TEST_F(NetWorthScreenshotTest, AddAccountSheet) {
  showPage();
  for (const auto& [theme, name] : kThemes) {
    ThemeHost::instance().apply(*theme());
    auto& sheet = openSheet();
    fill(sheet, "Holiday fund", "Northbank", "Savings (Bank Account)", "CHF");
    saveShot(std::string("net_worth_add_account_") + name + ".png");
    // The sheet is dismissed, and its closing is awaited before the next theme, so each openSheet
    // starts with no sheet open.
    world_.modalHost().dismissAll();
    ASSERT_TRUE(pumpUntil([&] { return !sheetOpen(); }));
  }
}

}  // namespace
}  // namespace vandrelle::testkit
