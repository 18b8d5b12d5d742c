/*
 * Tests averageHistoryPositions, which folds monthly snapshots of accounts and holdings into one
 * averaged set in EUR, using CompositionHistoryVariant and a fixed now. Records are grouped per
 * account and symbol, or by name when the symbol is empty. Each group's converted amount is summed
 * over the months and divided by the number of months, so a missing month counts as zero. The
 * first record met in a group serves as the template: descriptive fields are copied, ids gain
 * "avg_", and dates, cost basis and target allocation are reset.
 */
#include "app/widgets/charts/history_averaging.h"

#include <gtest/gtest.h>

#include "app/widgets/charts/composition_history_variant.h"
#include "platform/clock/iso_date_time.h"

namespace vandrelle {
namespace {

// A fixed now lets the tests compare the lastUpdated and lastSynced values the averaging stamps on
// its output.
const LocalDateTime kAveragingNow = localDateTime(2026, 12, 14, 12, 0, 0);

InvestmentHolding averagingHolding(const std::string& id, const std::string& accountId, const std::string& symbol,
                          double units, double price, const std::string& currency = "EUR") {
  // Every field is filled, so the tests can tell which fields the averaging copies and which it
  // resets.
  return InvestmentHolding({.id = id, .accountId = accountId, .symbol = symbol, .name = "Name of " + id,
                            .assetClass = "stocks", .region = "europe", .countryCode = "DE", .sector = "tech",
                            .units = units, .price = price, .currency = currency, .costBasis = 900,
                            .appreciationRate = 4, .appreciationRatePeriod = "monthly",
                            .lastUpdated = localDate(2026, 1, 1), .acquisitionDate = localDate(2020, 5, 1)});
}

Account averagingAccount(const std::string& id, double balance, const std::string& currency = "EUR") {
  return Account({.id = id, .name = "Account " + id, .type = "broker", .balance = balance, .currency = currency,
                  .institution = "Bank", .lastSynced = localDate(2026, 2, 2), .assetClass = "stocks",
                  .region = "europe", .countryCode = "DE", .targetAllocationPct = 30});
}

HistoryPositions average(const std::vector<MonthPositions>& months, const ExchangeRates& rates = {}) {
  return averageHistoryPositions(months, CompositionHistoryVariant::instance(), "EUR", rates, kAveragingNow);
}

// The holding is worth 2 × 50 = 100 in October and 3 × 100 = 300 in November; over four months
// that is 400 / 4 = 100. The account's 10 + 20 + 30 + 40 over four months gives 25.
TEST(HistoryAveraging, AGroupMissingInSomeMonthsCountsZeroForThem) {
  const std::vector<MonthPositions> months{
      {"2026-09", {averagingAccount("broker", 10)}, {}},
      {"2026-10", {averagingAccount("broker", 20)}, {averagingHolding("h", "broker", "AAPL", 2, 50)}},
      {"2026-11", {averagingAccount("broker", 30)}, {averagingHolding("h", "broker", "AAPL", 3, 100)}},
      {"2026-12", {averagingAccount("broker", 40)}, {}},
  };

  const auto averaged = average(months);

  ASSERT_EQ(1u, averaged.holdings.size());
  EXPECT_DOUBLE_EQ((100.0 + 300.0) / 4, averaged.holdings[0].price());
  ASSERT_EQ(1u, averaged.accounts.size());
  EXPECT_DOUBLE_EQ(25, averaged.accounts[0].balance());
}

TEST(HistoryAveraging, AveragedRecordsKeepTheirTemplatesDescriptionInTheDisplayCurrency) {
  const std::vector<MonthPositions> months{
      {"2026-11", {averagingAccount("broker", 10)}, {averagingHolding("h", "broker", "AAPL", 2, 50)}},
      {"2026-12", {averagingAccount("broker", 30)}, {averagingHolding("h-later", "broker", "AAPL", 1, 100)}},
  };

  // The holding averages (2 × 50 + 1 × 100) / 2 = 100 and is stored as one unit at price 100; the
  // account averages (10 + 30) / 2 = 20.
  const auto averaged = average(months);

  ASSERT_EQ(1u, averaged.holdings.size());
  const InvestmentHolding& h = averaged.holdings[0];
  EXPECT_EQ("avg_h", h.id());  // the first record met is the template
  EXPECT_EQ("avg_broker", h.accountId());
  EXPECT_EQ("AAPL", h.symbol());
  EXPECT_EQ("Name of h", h.name());
  EXPECT_EQ("stocks", h.assetClass());
  EXPECT_EQ("europe", h.region());
  EXPECT_EQ("DE", h.countryCode());
  EXPECT_EQ("tech", h.sector());
  EXPECT_EQ(std::optional<double>(4), h.appreciationRate());
  EXPECT_EQ(1, h.units());
  EXPECT_DOUBLE_EQ(100, h.price());
  EXPECT_EQ("EUR", h.currency());
  // Cost basis becomes 0, the rate period becomes annual, the acquisition date is dropped and
  // timestamps are set to now, while the rate of 4 itself is kept.
  EXPECT_EQ(0, h.costBasis());
  EXPECT_EQ("annual", h.appreciationRatePeriod());
  EXPECT_EQ(std::optional<LocalDateTime>(kAveragingNow), h.lastUpdated());
  EXPECT_FALSE(h.acquisitionDate().has_value());

  ASSERT_EQ(1u, averaged.accounts.size());
  const Account& a = averaged.accounts[0];
  EXPECT_EQ("avg_broker", a.id());
  EXPECT_EQ("Account broker", a.name());
  EXPECT_EQ("broker", a.type());
  EXPECT_DOUBLE_EQ(20, a.balance());
  EXPECT_EQ("EUR", a.currency());
  EXPECT_EQ("Bank", a.institution());
  EXPECT_EQ(std::optional<LocalDateTime>(kAveragingNow), a.lastSynced());
  EXPECT_EQ("stocks", a.assetClass());
  EXPECT_EQ("europe", a.region());
  EXPECT_EQ("DE", a.countryCode());
  EXPECT_EQ(0, a.targetAllocationPct());
  // The averaged account still carries the averaged holding.
  EXPECT_EQ(a.id(), h.accountId());
}

TEST(HistoryAveraging, OneSymbolInTwoAccountsStaysTwoItemsInTheOrderFirstMet) {
  const std::vector<MonthPositions> months{
      {"2026-11", {averagingAccount("second", 0), averagingAccount("first", 0)},
       {averagingHolding("in-second", "second", "VWCE", 1, 10), averagingHolding("unlisted", "first", "", 1, 7)}},
      {"2026-12", {averagingAccount("first", 0), averagingAccount("second", 0)},
       {averagingHolding("in-first", "first", "VWCE", 1, 30), averagingHolding("in-second", "second", "VWCE", 1, 10)}},
  };

  // VWCE held in two accounts stays two groups. Order follows first appearance: second's VWCE and
  // the unnamed holding in November, then first's VWCE in December. Over two months, 10 in both
  // gives 10, 7 in one gives 3.5, and 30 in one gives 15.
  const auto averaged = average(months);

  ASSERT_EQ(3u, averaged.holdings.size());
  EXPECT_EQ("avg_in-second", averaged.holdings[0].id());
  EXPECT_EQ("avg_second", averaged.holdings[0].accountId());
  EXPECT_DOUBLE_EQ(10, averaged.holdings[0].price());
  EXPECT_EQ("avg_unlisted", averaged.holdings[1].id());  // grouped by its name
  EXPECT_DOUBLE_EQ(3.5, averaged.holdings[1].price());
  EXPECT_EQ("avg_in-first", averaged.holdings[2].id());
  EXPECT_EQ("avg_first", averaged.holdings[2].accountId());
  EXPECT_DOUBLE_EQ(15, averaged.holdings[2].price());
  ASSERT_EQ(2u, averaged.accounts.size());
  EXPECT_EQ("avg_second", averaged.accounts[0].id());
  EXPECT_EQ("avg_first", averaged.accounts[1].id());
}

TEST(HistoryAveraging, AnAmountWithoutAUsableRateIsAddedUnconverted) {
  const ExchangeRates rates{{"EUR", 1}, {"USD", 1.25}, {"ZAR", 0}};
  const std::vector<MonthPositions> months{{"2026-12",
                                            {averagingAccount("usd", 250, "USD"), averagingAccount("xyz", 70, "XYZ"),
                                             averagingAccount("zar", 40, "ZAR"), averagingAccount("eur", 5)},
                                            {averagingHolding("h", "usd", "AAPL", 2, 50, "USD")}}};

  // USD 250 / 1.25 = 200, and the 2 × 50 USD holding gives 80. The XYZ account (no rate) and the
  // ZAR account (rate 0) keep 70 and 40 unchanged, yet are still labelled EUR.
  const auto averaged = average(months, rates);

  ASSERT_EQ(4u, averaged.accounts.size());
  EXPECT_DOUBLE_EQ(200, averaged.accounts[0].balance());
  EXPECT_DOUBLE_EQ(70, averaged.accounts[1].balance());
  EXPECT_DOUBLE_EQ(40, averaged.accounts[2].balance());
  EXPECT_DOUBLE_EQ(5, averaged.accounts[3].balance());
  for (const auto& a : averaged.accounts) EXPECT_EQ("EUR", a.currency()) << a.id();
  EXPECT_DOUBLE_EQ(80, averaged.holdings.at(0).price());
  // With no months at all, no accounts are produced.
  EXPECT_TRUE(average({}).accounts.empty());
}

}  // namespace
}  // namespace vandrelle
