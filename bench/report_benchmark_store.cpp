/*
 * Fills a fresh store with a fixed, seeded data set for the report benchmarks and returns the
 * first day it covers. storeReportBenchmarkData runs the steps in order: it caches exchange rates,
 * then adds twenty accounts, then random transactions, then holdings with monthly snapshots. The
 * transaction and holding steps draw from one shared generator, so every draw in the earlier step
 * decides the values in the later one.
 */
#include "bench/report_benchmark_store.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/database/holding_snapshots_table.h"
#include "app/database/investment_holdings_table.h"
#include "app/services/app_storage.h"
#include "app/services/ledger/database_service.h"
#include "app/services/ledger/holding_mappers.h"
#include "platform/clock/iso_date_time.h"

namespace vandrelle::bench {
namespace {

const int kTransactions = kBenchmarkTransactions;
constexpr int kAccounts = kBenchmarkAccounts;
constexpr int kBrokerAccounts = 3;
constexpr int kEquityAccounts = 2;
constexpr int kStockHoldings = 120;
constexpr int kPropertyHoldings = 80;
// Keeps the split between stock and property holdings equal to the total the header publishes.
static_assert(kStockHoldings + kPropertyHoldings == kBenchmarkHoldings);

std::string accountId(int index) { return "account-" + std::to_string(index); }

// Accounts 0 to 14 are bank accounts; 15 to 17 brokerage, 18 and 19 equity.
std::string typeOf(int index) {
  // With 20 accounts, indices 18 and 19 are equity and 15 to 17 are broker; below that, every
  // third index is savings, so 9 is savings and 10 is checking.
  if (index >= kAccounts - kEquityAccounts) return "equity";
  if (index >= kAccounts - kEquityAccounts - kBrokerAccounts) return "broker";
  return index % 3 == 0 ? "savings" : "checking";
}

void storeAccounts() {
  for (int i = 0; i < kAccounts; ++i)
    DatabaseService::insertAccount(Account({.id = accountId(i), .name = "Account " + std::to_string(i),
                                            .type = typeOf(i), .balance = 0, .currency = "EUR"}))
        .wait();
}

void storeTransactions(std::mt19937& random, LocalDateTime firstDay) {
  std::uniform_int_distribution<int> dayOf(0, 3651), minuteOf(0, 24 * 60 - 1), accountOf(0, 99);
  std::uniform_real_distribution<double> amountOf(1, 500);
  static const char* categories[] = {"Groceries", "Housing", "Transport", "Salary", "Others", "Transfers"};
  std::vector<Transaction> rows;
  rows.reserve(kTransactions);
  for (int i = 0; i < kTransactions; ++i) {
    const int slot = accountOf(random);
    // Slots 0–39 go to account 0 and 40–69 to account 1; the other 30 slots spread over accounts 2
    // to 19, so slot 75 gives 2 + 75 % 18 = 5.
    const int account = slot < 40 ? 0 : slot < 70 ? 1 : 2 + slot % (kAccounts - 2);
    // Only account 1 gets dollar rows, about 7 in 100 of them; the `&&` skips the draw for other
    // accounts, so it does not shift the generator for them.
    const bool foreign = account == 1 && random() % 100 < 7;
    rows.push_back(Transaction({.id = "t-" + std::to_string(i),
                                .accountId = accountId(account),
                                .amount = amountOf(random),
                                .date = firstDay + std::chrono::days(dayOf(random)) +
                                        std::chrono::minutes(minuteOf(random)),
                                .description = "Payment " + std::to_string(i),
                                .category = categories[random() % 6],
                                .isIncome = random() % 4 == 0,
                                .currency = foreign ? "USD" : "EUR"}));
  }
  DatabaseService::insertTransactions(std::move(rows)).wait();
}

void storeHoldings(std::mt19937& random, LocalDateTime firstDay) {
  const auto now = Clock::now();
  DatabaseService::database()
      .run([&](SqlSession& session) {
        // All holdings and snapshots go in within one database transaction on the worker session.
        session.transaction([&] {
          std::uniform_int_distribution<int> dayOf(0, 3500);
          int snapshot = 0;
          for (int h = 0; h < kStockHoldings + kPropertyHoldings; ++h) {
            const bool stock = h < kStockHoldings;
            // Stocks rotate over accounts 15, 16 and 17 by h % 3; property rotates over 18 and 19
            // by h % 2.
            const int account = stock ? kAccounts - kEquityAccounts - kBrokerAccounts + h % kBrokerAccounts
                                      : kAccounts - kEquityAccounts + h % kEquityAccounts;
            const auto acquired = firstDay + std::chrono::days(dayOf(random));
            const auto id = "h-" + std::to_string(h);
            InvestmentHoldingsTable::instance().insert(
                session, createInvestmentHoldingCompanion(InvestmentHolding(
                             {.id = id, .accountId = accountId(account), .symbol = stock ? "SYM" + std::to_string(h) : "",
                              .name = "Holding " + std::to_string(h), .assetClass = stock ? "stocks" : "real_estate",
                              .units = 10, .price = 100, .currency = h % 10 == 0 ? "USD" : "EUR", .costBasis = 900,
                              .appreciationRate = stock ? std::nullopt : std::optional(3.0),
                              .acquisitionDate = acquired})));
            if (!stock) continue;
            // Steps of 30 days from purchase up to now give roughly one snapshot per month; a
            // month key can repeat when two steps fall in the same calendar month.
            for (auto month = acquired; month <= now; month += std::chrono::days(30)) {
              const auto key = toMonthKey(month);
              for (const char* source : {"auto", "manual"}) {
                // The automatic row is always written; a manual row is added for about one month
                // in ten.
                if (source[0] == 'm' && random() % 10 != 0) continue;
                HoldingSnapshotsTable::instance().insert(
                    session, DriftHoldingSnapshot{.id = "s-" + std::to_string(++snapshot), .holdingId = id,
                                                  .month = key, .units = 10, .pricePerUnit = 90.0 + random() % 20,
                                                  .currency = h % 10 == 0 ? "USD" : "EUR", .source = source});
              }
            }
          }
          std::printf("  %d holdings, %d snapshots\n", kStockHoldings + kPropertyHoldings, snapshot);
        });
      })
      .wait();
}

// USD rates fetched a moment ago, as the preference copy keeps them.
void holdFreshRates() {
  // The app storage is set up here, before any other writes in this file.
  AppStorage::init().wait();
  AppStorage::setString("exchange_rates_cache", R"({"USD":1.0,"EUR":0.9})").wait();
  AppStorage::setString("exchange_rates_ts", toIsoString(Clock::now())).wait();
  AppStorage::setString("exchange_rates_base", "USD").wait();
}

}  // namespace

ReportBenchmarkData storeReportBenchmarkData() {
  holdFreshRates();
  // A fixed seed and a fixed order of steps give the same rows on every run; adding or removing a
  // draw in any step changes all later values.
  std::mt19937 random(20240415);
  // The span starts at midnight 3652 days back, and transaction days are drawn from 0 to 3651, so
  // every row falls before today.
  const auto firstDay = std::chrono::floor<std::chrono::days>(Clock::now()) - std::chrono::days(3652);
  storeAccounts();
  storeTransactions(random, firstDay);
  storeHoldings(random, firstDay);
  return {firstDay};
}

}  // namespace vandrelle::bench
