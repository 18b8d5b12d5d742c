#pragma once

#include "bench/bench_size.h"
#include "platform/clock/clock.h"

namespace vandrelle::bench {

// VANDRELLE_BENCH_TRANSACTIONS sets another size (1000000 for a store of a million).
inline const int kBenchmarkTransactions = sizeFor(sizeFromEnvironment("VANDRELLE_BENCH_TRANSACTIONS", 100'000), 2'000);
inline constexpr int kBenchmarkAccounts = 20;
inline constexpr int kBenchmarkHoldings = 200;

struct ReportBenchmarkData {
  LocalDateTime firstDay;  // the first day of the ten years of rows
};

// Fills the store of the current application-support folder with the
// reports' benchmark data: 100,000 transactions over ten years in twenty
// accounts (7 % of one account's rows in US dollars), and 200 holdings in
// five of them: 120 stock holdings in three brokerage accounts with a
// snapshot for every month since they were bought (some months with a manual
// row beside the automatic one), 80 real-estate holdings in two equity
// accounts without snapshots. Rates are held fresh, as after any lookup of
// the hour. The same seed gives the same rows every time.
//
// Threads: the main thread of a benchmark, with MainLoop installed; blocks.
ReportBenchmarkData storeReportBenchmarkData();

}  // namespace vandrelle::bench
