/*
 * Implements DatabaseService's holding and snapshot writes, each as a job on the ledger's SQL
 * queue; most run rated, so the write gets a RateBook for currency conversion. Inserting a holding
 * that takes an acquisition price first looks the price up on a background executor, then starts
 * the write job, and a promise carries the write's outcome back to the caller. fetchAndCachePrice
 * runs the price cache lookup off the SQL worker, passing runLedgerJob along to it.
 */
#include "app/services/ledger/database_service.h"

#include "platform/async/executor.h"
#include "app/services/ledger/holding_writes.h"
#include "app/services/ledger/holdings_balance_rule.h"
#include "app/services/ledger/ledger_store.h"
#include "app/services/market/price_cache.h"

namespace vandrelle {
namespace {

// Settles `promise` as `task` settles.
void forward(const Task<void>& task, const Task<void>::Promise& promise) {
  // The promise is copied into the callback so it outlives this call; the task's value is ignored
  // and only the error decides how the promise settles.
  task.whenSettled([promise](const auto&, std::exception_ptr error) {
    if (error) {
      promise.setException(error);
    } else {
      promise.setValue();
    }
  });
}

Task<void> writeNewHoldingJob(const InvestmentHolding& holding, std::optional<double> acquisitionPrice) {
  // Holding and price are copied into the job because it runs later on the SQL worker.
  return ledgerJobs().runRated([holding, acquisitionPrice](SqlSession& session, const RateBook& rates) {
    writeNewHolding(session, holding, acquisitionPrice, rates);
  });
}

}  // namespace

Task<void> DatabaseService::insertInvestmentHolding(const InvestmentHolding& holding) {
  // With no acquisition price to take, the write starts at once without a price.
  if (!takesAcquisitionPrice(holding)) return writeNewHoldingJob(holding, std::nullopt);
  Task<void>::Promise written;
  fetchAndCachePrice(holding.symbol(), holding.assetClass(), *holding.acquisitionDate())
      .whenSettled([holding, written](const std::optional<std::optional<double>>& price, std::exception_ptr) {
        // The lookup never fails; a missing price leaves the holding's own.
        try {
          // An absent outer value, as when the lookup settles with an error, counts as no price,
          // the same as a lookup that found none.
          forward(writeNewHoldingJob(holding, price.value_or(std::nullopt)), written);
        } catch (...) {
          // A throw while starting the write job settles the promise with that exception instead.
          written.setException(std::current_exception());
        }
      });
  return written.task();
}

Task<void> DatabaseService::updateInvestmentHolding(const InvestmentHolding& holding) {
  return ledgerJobs().runRated(
      [holding](SqlSession& session, const RateBook& rates) { rewriteHolding(session, holding, rates); });
}

Task<void> DatabaseService::deleteInvestmentHolding(const std::string& holdingId) {
  return ledgerJobs().runRated(
      [holdingId](SqlSession& session, const RateBook& rates) { removeHolding(session, holdingId, rates); });
}

Task<void> DatabaseService::createAppreciationSnapshots(const std::string& holdingId, LocalDateTime acquisitionDate,
                                                        const std::string& currency, double costBasis,
                                                        double annualRate) {
  return ledgerJobs().runRated([=](SqlSession& session, const RateBook& rates) {
    setHoldingAppreciation(session, holdingId, acquisitionDate, currency, costBasis, annualRate, rates);
  });
}

Task<void> DatabaseService::insertHoldingSnapshot(const HoldingSnapshotsCompanion& snapshot) {
  return ledgerJobs().runRated(
      [snapshot](SqlSession& session, const RateBook& rates) { storeHoldingSnapshot(session, snapshot, rates); });
}

Task<void> DatabaseService::insertAccountSnapshot(const AccountSnapshotsCompanion& snapshot) {
  // Runs unrated, unlike the holding writes; insertOrReplace replaces any stored snapshot with the
  // same key.
  return ledgerJobs().run(
      [snapshot](SqlSession& session) { AccountSnapshotsTable::instance().insertOrReplace(session, snapshot); });
}

Task<void> DatabaseService::recalculateBalanceFromHoldings(const std::string& accountId) {
  return ledgerJobs().runRated([accountId](SqlSession& session, const RateBook& rates) {
    vandrelle::recalculateBalanceFromHoldings(session, accountId, rates);
  });
}

Task<std::optional<double>> DatabaseService::fetchAndCachePrice(const std::string& symbol,
                                                                const std::string& assetClass, LocalDateTime date) {
  return Executor::background().run([symbol, assetClass, date] {
    return PriceCache::fetchAndCachePrice(runLedgerJob, symbol, assetClass, date);
  });
}

}  // namespace vandrelle
