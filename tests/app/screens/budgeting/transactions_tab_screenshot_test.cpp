#include <string>

#include "app/widgets/theme_host.h"
#include "tests/app/screens/budgeting/transactions_tab_fixture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {
namespace {

// The tab with its chips, a highlighted account, month headers and rows,
// narrow and wide, in both themes; kept in test-artifacts/ for a person to
// look at, nothing compared pixel by pixel.
TEST_F(TransactionsTabTest, ScreenshotsNarrowAndWide) {
  std::vector<Transaction> rows;
  const char* spending[] = {"Groceries", "Restaurants and Bars", "Transportation", "Shopping"};
  const char* places[] = {"Corner market", "Coffee at the station", "Tram pass", "Bookshop"};
  for (int day = 0; day < 40; ++day) {
    const auto date = kMarch15 - std::chrono::hours(19 * day);
    const std::string id = "t" + std::to_string(day);
    rows.push_back(Transaction({.id = id, .accountId = day % 3 ? "a" : "b", .amount = 4.5 + 7.25 * (day % 9),
                                .date = date, .description = places[day % 4], .category = spending[day % 4],
                                .currency = "EUR"}));
  }
  rows.push_back(Transaction({.id = "pay", .accountId = "a", .amount = 3850, .date = kMarch15 - std::chrono::days(14),
                              .description = "Salary March", .category = "Salary", .isIncome = true,
                              .currency = "EUR"}));
  world_.seedTransactions(rows);
  for (const auto& [theme, name] : kThemes) {
    ThemeHost::instance().apply(*theme());
    for (int width : {420, 1280}) {
      auto& tab = showTab(width, 1100);
      tapChip(tab, "main_chips", "Alpha");
      saveShot("transactions_tab_" + std::to_string(width) + "_" + name + ".png");
    }
  }
}

}  // namespace
}  // namespace vandrelle::testkit
