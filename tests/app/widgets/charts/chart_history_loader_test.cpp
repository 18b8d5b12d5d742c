/*
 * Runs ChartHistoryLoader against the screen world's store, with a EUR display currency where one
 * EUR is worth 1.25 USD. Each call to choose starts a load for a key: a range key averages monthly
 * positions, a month key shows positions as they stood, and std::nullopt returns to live at once
 * with no positions. A shared counter records every change notification. The tests cover
 * averaging, empty ranges, a later choice overriding an earlier one, failed loads that keep the
 * previous result, and results that arrive after the loader is gone, which must not call back.
 */
#include "app/widgets/charts/chart_history_loader.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/services/ledger/database_service.h"
#include "app/widgets/charts/composition_history_variant.h"
#include "platform/clock/iso_date_time.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_world.h"

namespace vandrelle::testkit {
namespace {

// The loader on the screen world's store and providers ("now" is
// 14 December 2026).
class ChartHistoryLoaderTest : public ScreenWorldTest {
 protected:
  // USD figures in ranges are converted at 1.25 per euro: 500 USD becomes 500 / 1.25 = 400.
  ChartHistoryLoaderTest() { loader_->setDisplay("EUR", {{"EUR", 1}, {"USD", 1.25}}); }

  // Cash: 1000 in November, 1200 by December. Dollars: 500 USD since December.
  void seedTwoMonths() {
    world_.seedAccount(ScreenWorld::account("cash"));
    world_.seedAccount(ScreenWorld::account("dollars", "USD"));
    world_.seedTransactions({
        ScreenWorld::transaction("salary-nov", "cash", 1000, true, "Salary", "EUR", localDate(2026, 11, 3)),
        ScreenWorld::transaction("salary-dec", "cash", 200, true, "Salary", "EUR", localDate(2026, 12, 3)),
        ScreenWorld::transaction("dollars-dec", "dollars", 500, true, "Salary", "USD", localDate(2026, 12, 5)),
    });
  }

  void chooseAndWait(const std::optional<std::string>& key) {
    loader_->choose(key);
    // choose only starts a load; its result arrives through the main loop, so the helper pumps
    // until loading ends.
    ASSERT_TRUE(pumpUntil([&] { return !loader_->loading(); }));
  }

  // Returns once every ledger job issued so far has run and its result has
  // reached the main loop.
  static void settleLedger() {
    pumpWait(DatabaseService::getAccounts());
    pumpPending();
  }

  // Adds a test failure rather than throwing when the account is missing, and returns 0 so the
  // caller's checks still run.
  double balanceOf(const std::string& id) const {
    for (const auto& account : loader_->positions()->accounts)
      if (account.id() == id) return account.balance();
    ADD_FAILURE() << "no account " << id;
    return 0;
  }

  // The callback captures its own copy of this pointer, so it can still count after loader_ is
  // reset or replaced.
  std::shared_ptr<int> changes_ = std::make_shared<int>(0);
  std::unique_ptr<ChartHistoryLoader> loader_ = std::make_unique<ChartHistoryLoader>(
      world_.container(), CompositionHistoryVariant::instance(), [changes = changes_] { ++*changes; });
};

TEST_F(ChartHistoryLoaderTest, ASeriesOfOnlyTheCurrentMonthAveragesToThatMonthsAmounts) {
  world_.seedAccount(ScreenWorld::account("cash"));
  world_.seedAccount(ScreenWorld::account("dollars", "USD"));
  world_.seedTransactions({
      ScreenWorld::transaction("salary", "cash", 1200, true, "Salary", "EUR", localDate(2026, 12, 3)),
      ScreenWorld::transaction("dollars", "dollars", 500, true, "Salary", "USD", localDate(2026, 12, 5)),
  });

  // With only December seeded, every range holds one month, so each average equals that month:
  // 1200 EUR cash and 500 USD shown as 400.
  for (const char* key : {"last_6m", "last_year", "overall"}) {
    chooseAndWait(std::string(key));
    EXPECT_EQ(std::optional<std::string>(key), loader_->historyKey());
    ASSERT_NE(nullptr, loader_->positions()) << key;
    ASSERT_EQ(2u, loader_->positions()->accounts.size()) << key;
    // Range results name their accounts with the prefix avg_ in front of the account id.
    EXPECT_DOUBLE_EQ(1200, balanceOf("avg_cash")) << key;
    EXPECT_DOUBLE_EQ(400, balanceOf("avg_dollars")) << key;
  }
}

TEST_F(ChartHistoryLoaderTest, ARangeAveragesItsMonthsAndAMonthShowsItAsItStood) {
  seedTwoMonths();

  chooseAndWait(std::string("last_6m"));
  // Cash stood at 1000 in November and 1200 in December, so the six-month average is 1100.
  EXPECT_DOUBLE_EQ((1000.0 + 1200.0) / 2, balanceOf("avg_cash"));
  // The dollar account held nothing in November, so its 400 is averaged with 0 to give 200.
  EXPECT_DOUBLE_EQ(400.0 / 2, balanceOf("avg_dollars"));

  chooseAndWait(std::string("2026-11"));
  EXPECT_EQ(std::optional<std::string>("2026-11"), loader_->historyKey());
  EXPECT_DOUBLE_EQ(1000, balanceOf("cash"));
  EXPECT_DOUBLE_EQ(0, balanceOf("dollars"));
  EXPECT_EQ("USD", loader_->positions()->accounts[1].currency());  // as stored, unconverted

  // Going live needs no load: the key and positions clear at once, without pumping.
  loader_->choose(std::nullopt);
  EXPECT_FALSE(loader_->historyKey().has_value());
  EXPECT_EQ(nullptr, loader_->positions());
}

TEST_F(ChartHistoryLoaderTest, ARangeWithoutMonthsShowsEmptyListsUnderItsKey) {
  chooseAndWait(std::string("overall"));
  EXPECT_EQ(std::optional<std::string>("overall"), loader_->historyKey());
  ASSERT_NE(nullptr, loader_->positions());
  EXPECT_TRUE(loader_->positions()->accounts.empty());
  EXPECT_TRUE(loader_->positions()->holdings.empty());
}

TEST_F(ChartHistoryLoaderTest, TheNewestChoiceWinsAndLiveEndsLoadingAtOnce) {
  seedTwoMonths();

  // Both loads are in flight together, and only the newer choice may take effect.
  loader_->choose(std::string("last_6m"));
  loader_->choose(std::string("2026-11"));
  ASSERT_TRUE(pumpUntil([&] { return !loader_->loading(); }));
  // Lets the overridden last_6m result arrive too, to show it does not replace the 2026-11 result.
  settleLedger();
  EXPECT_EQ(std::optional<std::string>("2026-11"), loader_->historyKey());

  loader_->choose(std::string("last_year"));
  EXPECT_TRUE(loader_->loading());
  // A live choice ends a load that is still pending straight away, and its late result is ignored.
  loader_->choose(std::nullopt);
  EXPECT_FALSE(loader_->loading());
  settleLedger();
  EXPECT_FALSE(loader_->historyKey().has_value());
  EXPECT_EQ(nullptr, loader_->positions());
}

TEST_F(ChartHistoryLoaderTest, AFailedLoadEndsLoadingAndKeepsTheEarlierKeyAndRecords) {
  seedTwoMonths();
  chooseAndWait(std::string("2026-11"));
  const int before = *changes_;

  // Month 13 does not exist, so this load fails.
  chooseAndWait(std::string("2026-13"));

  // A failed load still notifies twice: once when it starts and once when it ends.
  EXPECT_EQ(before + 2, *changes_);  // loading, then its end
  EXPECT_EQ(std::optional<std::string>("2026-11"), loader_->historyKey());
  ASSERT_NE(nullptr, loader_->positions());
  EXPECT_DOUBLE_EQ(1000, balanceOf("cash"));
}

TEST_F(ChartHistoryLoaderTest, AResultAfterTheLoaderIsDestroyedIsDropped) {
  seedTwoMonths();
  for (const char* key : {"last_6m", "2026-11"}) {
    loader_ = std::make_unique<ChartHistoryLoader>(world_.container(), CompositionHistoryVariant::instance(),
                                                   [changes = changes_] { ++*changes; });
    // Each round starts a load and then destroys the loader before the result can arrive.
    loader_->choose(std::string(key));
    const int before = *changes_;
    loader_.reset();
    settleLedger();
    // A further ledger query is waited on as well, so that any result of the destroyed loader has
    // had its chance to be delivered.
    pumpWait(DatabaseService::getHistoricalPositions({"2026-10"}));
    EXPECT_EQ(before, *changes_) << key;
  }
}

}  // namespace
}  // namespace vandrelle::testkit
