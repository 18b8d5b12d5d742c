/*
 * Runs gap filling as two rated ledger jobs, with the price lookup done between them on the
 * calling thread. The first job's GapFillingStart reaches the second through a shared pointer. The
 * second job returns its error instead of throwing it inside the job; the error is carried out the
 * same way and rethrown only after that job has completed.
 */
#include "app/services/ledger/snapshot_gap_run.h"

#include <memory>

#include "app/services/ledger/database_service.h"
#include "app/services/ledger/ledger_store.h"
#include "app/services/ledger/snapshot_gap_steps.h"
#include "app/services/market/price_cache.h"

namespace vandrelle {
namespace {

// The month-end prices of each holding to fill: the cached ones with those
// looked up now, gaps filled from the nearest month-ends that have one.
std::vector<std::map<LocalDateTime, double>> monthEndPrices(const GapFillingStart& start) {
  std::vector<std::map<LocalDateTime, double>> prices;
  for (std::size_t i = 0; i < start.toFill.size(); ++i) {
    const auto& holding = start.toFill[i].holding;
    // A copy, since start is const. merge leaves a date already present untouched, so a cached
    // price wins over a looked-up one for the same date.
    auto found = start.cachedPrices[i];
    if (!start.uncachedDates[i].empty()) {
      found.merge(PriceCache::getPricesForDates(runLedgerJob, holding.symbol(), holding.assetClass(),
                                                start.uncachedDates[i]));
    }
    // monthEndsToPrice is recomputed from the same gaps, giving the same dates lookUpCachedPrices
    // split.
    prices.push_back(fillPriceGaps(monthEndsToPrice(start.toFill[i]), found));
  }
  return prices;
}

}  // namespace

void runSnapshotGapFilling(const std::optional<std::string>& holdingId) {
  auto& jobs = ledgerJobs();
  // Fixed once so both jobs plan against the same current month.
  const auto current = CalendarMonth::of(Clock::now());
  auto start = std::make_shared<GapFillingStart>();
  jobs.runRated([start, holdingId, current](SqlSession& session, const RateBook& rates) {
        *start = startGapFilling(session, holdingId, current, rates);
      })
      .wait();

  auto error = std::make_shared<std::exception_ptr>();
  // monthEndPrices runs in the init-capture, on this thread and before the second job is queued,
  // so price lookups never block the SQL worker.
  jobs.runRated([start, error, prices = monthEndPrices(*start)](SqlSession& session, const RateBook& rates) {
        *error = finishGapFilling(session, *start, prices, rates);
      })
      .wait();
  if (*error) std::rethrow_exception(*error);
}

Task<void> DatabaseService::fillSnapshotGaps(const std::optional<std::string>& holdingId) {
  return ledgerExecutor().run([holdingId] { runSnapshotGapFilling(holdingId); });
}

}  // namespace vandrelle
