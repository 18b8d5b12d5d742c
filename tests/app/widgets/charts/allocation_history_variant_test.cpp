/*
 * Checks that averageHistoryPositions, driven by the AllocationHistoryVariant singleton, collapses
 * monthly snapshots into one averaged holding per asset class as stored and one averaged account
 * per account type, valued in EUR. The helpers fill every field of their records, so the tests can
 * see which fields the averaged records reset to neutral values. The second test feeds the
 * averaged records back into groupAllocation, which shows how a broker's balance and its holdings
 * combine.
 */
#include "app/widgets/charts/allocation_history_variant.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/models/asset_class.h"
#include "app/widgets/charts/allocation_grouping.h"
#include "app/widgets/charts/history_averaging.h"
#include "platform/clock/iso_date_time.h"

namespace vandrelle {
namespace {

// A fixed "now" keeps the averaging and the records' dates independent of the real clock.
const LocalDateTime kVariantNow = localDateTime(2026, 12, 14, 12, 0, 0);
const ExchangeRates kVariantRates = {{"EUR", 1.0}, {"USD", 1.25}};

// Every optional field is set, so each reset in the averaged account is visible.
Account variantAccount(const std::string& id, const std::string& type, double balance, const std::string& currency = "EUR") {
  return Account({.id = id, .name = id, .type = type, .balance = balance, .currency = currency,
                  .institution = "Bank", .lastSynced = kVariantNow, .assetClass = "stocks", .region = "europe",
                  .countryCode = "DE", .targetAllocationPct = 25});
}

// The id also serves as the symbol and the name. Cost basis, rate and dates are filled so their
// clearing can be checked.
InvestmentHolding variantHolding(const std::string& id, const std::string& accountId, const std::string& assetClass,
                          double units, double price, const std::string& currency = "EUR") {
  return InvestmentHolding({.id = id, .accountId = accountId, .symbol = id, .name = id, .assetClass = assetClass,
                            .region = "us", .countryCode = "US", .sector = "Tech", .units = units, .price = price,
                            .currency = currency, .costBasis = 99, .appreciationRate = 4,
                            .appreciationRatePeriod = "monthly", .lastUpdated = kVariantNow, .acquisitionDate = kVariantNow});
}

// Every call averages into EUR with the same rates and now.
HistoryPositions variantAverage(const std::vector<MonthPositions>& months) {
  return averageHistoryPositions(months, AllocationHistoryVariant::instance(), "EUR", kVariantRates, kVariantNow);
}

// November stocks: 2×100 + 250 USD/1.25 = 400. December has no "stocks" entry, so the month counts
// as zero and the average is 400/2 = 200. December's "Stocks" 40 averages to 20. Checking: 300 +
// 100/1.25 = 380, averaged to 190. Each average is one unit priced at the mean value.
TEST(AllocationHistoryVariant, AveragedRecordsStandForAClassAndAnAccountType) {
  const HistoryPositions averaged = variantAverage({
      {"2026-11",
       {variantAccount("c1", "checking", 300), variantAccount("c2", "checking", 100, "USD")},
       {variantHolding("aapl", "b", "stocks", 2, 100), variantHolding("msft", "b2", "stocks", 1, 250, "USD")}},
      {"2026-12", {}, {variantHolding("spy", "b", "Stocks", 1, 40)}},
  });
  // Unlike groupAllocation, the averaging does not lower-case classes, so "stocks" and "Stocks"
  // stay two records.
  ASSERT_EQ(2u, averaged.holdings.size()) << "classes as stored: stocks and Stocks apart";
  const InvestmentHolding& stocks = averaged.holdings[0];
  EXPECT_EQ("avg_stocks", stocks.id());
  EXPECT_EQ("avg", stocks.accountId());
  EXPECT_EQ("AVG", stocks.symbol());
  EXPECT_EQ("Average stocks", stocks.name());
  EXPECT_EQ("stocks", stocks.assetClass());
  EXPECT_EQ("global", stocks.region());
  EXPECT_EQ("", stocks.countryCode());
  EXPECT_EQ("", stocks.sector());
  EXPECT_DOUBLE_EQ(1, stocks.units());
  EXPECT_DOUBLE_EQ((200.0 + 200.0) / 2, stocks.price());
  EXPECT_EQ("EUR", stocks.currency());
  EXPECT_DOUBLE_EQ(0, stocks.costBasis());
  EXPECT_EQ(std::nullopt, stocks.appreciationRate());
  EXPECT_EQ("annual", stocks.appreciationRatePeriod());
  EXPECT_EQ(std::nullopt, stocks.lastUpdated());
  EXPECT_EQ(std::nullopt, stocks.acquisitionDate());
  EXPECT_EQ("Average Stocks", averaged.holdings[1].name());
  EXPECT_DOUBLE_EQ(20, averaged.holdings[1].price());

  ASSERT_EQ(1u, averaged.accounts.size());
  const Account& checking = averaged.accounts[0];
  EXPECT_EQ("avg_checking", checking.id());
  EXPECT_EQ("Average checking", checking.name());
  EXPECT_EQ("checking", checking.type());
  EXPECT_DOUBLE_EQ((300.0 + 80.0) / 2, checking.balance());
  EXPECT_EQ("EUR", checking.currency());
  EXPECT_EQ("", checking.institution());
  EXPECT_EQ("", checking.countryCode());
  EXPECT_EQ("cash", checking.assetClass());
  EXPECT_EQ("global", checking.region());
  EXPECT_EQ(std::nullopt, checking.lastSynced());
  EXPECT_DOUBLE_EQ(0, checking.targetAllocationPct());
}

// In November the broker's balance of 1000 is dropped because a holding exists for it. In December
// its 600 counts, so the average is 300, beside stocks of 1000/2 = 500.
TEST(AllocationHistoryVariant, ABrokerAccountWithHoldingsCountsOnceInAnAverage) {
  // This test has no fixture, so it clears the custom classes itself.
  AssetClass::setCustomAssetClasses({});
  // November: the broker holds 1,000 in stocks and its balance says the
  // same. December: no holding is loaded, so its balance counts.
  const HistoryPositions averaged = variantAverage({
      {"2026-11", {variantAccount("b", "broker", 1000), variantAccount("c", "checking", 200)}, {variantHolding("aapl", "b", "stocks", 1, 1000)}},
      {"2026-12", {variantAccount("b", "broker", 600), variantAccount("c", "checking", 200)}, {}},
  });
  ASSERT_EQ(2u, averaged.accounts.size());
  EXPECT_EQ("avg_broker", averaged.accounts[1].id());
  EXPECT_DOUBLE_EQ(600.0 / 2, averaged.accounts[1].balance());

  const AllocationGrouping assets =
      groupAllocation(AllocationSide::kAssets, averaged.accounts, averaged.holdings, "EUR", kVariantRates);
  // Cash 500 is the averaged checking account's 200 plus the averaged broker's 300, and stocks is
  // 500. Equal amounts keep their first-met order.
  EXPECT_EQ((std::vector<AllocationGroup>{{"stocks", 500}, {"cash", 500}}), assets.groups);
  EXPECT_DOUBLE_EQ(1000, assets.printedTotal);
}

}  // namespace
}  // namespace vandrelle
