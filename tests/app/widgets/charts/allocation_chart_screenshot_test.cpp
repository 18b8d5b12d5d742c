/*
 * Saves screenshots of both allocation cards at a wide 720 and a compact 380 width, for full
 * records and for no records, plus one with the first debt section touched. shoot runs each case
 * in the light theme and then the dark one, rebuilding the cards each time. When the asset card
 * has sections, it waits for the history button's months. It then runs the optional prepare step
 * and waits one frame before saving. It ends with the light theme applied.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/widgets/theme_host.h"
#include "platform/clock/iso_date_time.h"
#include "tests/app/widgets/charts/allocation_chart_fixture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle {
namespace {

using testkit::pumpUntil;
using testkit::ScreenWorld;

// Screenshots of both allocation donuts in each layout and both themes, kept
// in test-artifacts/ for a person to look at; nothing is compared pixel by
// pixel.
class AllocationChartScreenshotTest : public testkit::AllocationChartTest {
 protected:
  // A transaction a year back gives the history button its months.
  AllocationChartScreenshotTest() {
    // The seeded account and transaction live in the world's store, apart from the records each
    // shoot passes to showCards.
    world_.seedAccount(ScreenWorld::account("a"));
    world_.seedTransactions({ScreenWorld::transaction("old", "a", 30, false, "Pets", "EUR", localDate(2025, 11, 2))});
  }

  // Six accounts across checking, savings, credit card, line of credit and broker types, several
  // with negative balances, so both cards get several sections.
  static std::vector<Account> manyAccounts() {
    return {account("checking", "checking", 4200),  account("overdrawn", "checking", -350),
            account("savings", "savings", 12500),   account("card", "credit_card", -1800),
            account("credit", "line_of_credit", -4000), account("margin", "broker", -900)};
  }
  // Holdings over seven asset classes, two of them negative loans, held under the broker and
  // equity account ids.
  static std::vector<InvestmentHolding> manyHoldings() {
    return {holding("shares", "broker", "stocks", 38000),       holding("bonds", "broker", "bonds", 9000),
            holding("coins", "broker", "cryptos", 5200),        holding("flat", "equity", "real_estate", 210000),
            holding("startup", "equity", "private_equity", 400), holding("house_loan", "equity", "mortgage", -160000),
            holding("car", "equity", "car_loan", -8500)};
  }

  // Shows the cards in each theme, runs `prepare`, and saves
  // allocation_donuts_`name`_<theme>.png of the window.
  void shoot(const std::string& name, const std::vector<Account>& accounts,
             const std::vector<InvestmentHolding>& holdings, int width,
             const std::function<void()>& prepare = nullptr) {
    for (const auto& [theme, themeName] :
         {std::pair{&AppTheme::lightTheme(), "light"}, {&AppTheme::darkTheme(), "dark"}}) {
      ThemeHost::instance().apply(*theme);
      showCards(accounts, holdings, width);
      // Only a card with sections is waited on; the empty cases skip this wait.
      if (!assets().empty()) {
        ASSERT_TRUE(pumpUntil([&] { return assets().historyButton().offered(); }));
      }
      // prepare runs after the cards are up and before the frame wait, so whatever it changes
      // shows in the saved image.
      if (prepare) prepare();
      ASSERT_TRUE(testkit::waitForNextFrame(world_.window()));
      const auto path = testkit::saveScreenshot(world_.window(), "allocation_donuts_" + name + "_" + themeName + ".png");
      // A non-empty file is the only check made on each screenshot.
      EXPECT_GT(std::filesystem::file_size(path), 0u) << path;
    }
    // The loop ends on the dark theme, so the light one is put back for later tests.
    ThemeHost::instance().apply(AppTheme::lightTheme());
  }
};

TEST_F(AllocationChartScreenshotTest, Wide) { shoot("wide", manyAccounts(), manyHoldings(), 720); }

TEST_F(AllocationChartScreenshotTest, Compact) { shoot("compact", manyAccounts(), manyHoldings(), 380); }

TEST_F(AllocationChartScreenshotTest, Empty) { shoot("empty", {}, {}, 720); }

TEST_F(AllocationChartScreenshotTest, EmptyCompact) { shoot("empty_compact", {}, {}, 380); }

TEST_F(AllocationChartScreenshotTest, Hovered) {
  shoot("hovered", manyAccounts(), manyHoldings(), 720, [&] {
    touchSection(debts(), 0);
    // Waiting for touchedIndex 0 ensures the hover is in place before the frame is drawn and
    // saved.
    ASSERT_TRUE(pumpUntil([&] { return debts().touchedIndex() == 0; }));
  });
}

}  // namespace
}  // namespace vandrelle
