#include "app/services/ledger/recurring_engine.h"

#include "platform/clock/iso_date_time.h"
#include "app/services/ledger/ledger_jobs.h"
#include "app/services/ledger/transaction_writes.h"

namespace vandrelle {
namespace {

bool isStored(LedgerJobs& jobs, const std::string& transactionId) {
  return jobs
      .run([transactionId](SqlSession& session) {
        return session.queryOne("SELECT 1 FROM transactions WHERE id = ?", {transactionId}).has_value();
      })
      .wait();
}

Transaction occurrenceOf(const RecurringTransaction& series, LocalDateTime occurrence) {
  return Transaction({
      .id = recurringTransactionId(series.id(), occurrence),
      .accountId = series.accountId(),
      .amount = series.amount(),
      .date = occurrence,
      .description = series.description(),
      .category = series.category(),
      .isIncome = series.isIncome(),
      .currency = series.currency(),
      .linkedHoldingId = series.linkedHoldingId(),
  });
}

}  // namespace

std::string recurringTransactionId(const std::string& seriesId, LocalDateTime occurrence) {
  return "rt-" + seriesId + "-" + toIsoString(occurrence);
}

int processDueRecurringTransactions(LedgerJobs& jobs, const std::vector<RecurringTransaction>& allSeries,
                                    LocalDateTime now) {
  int created = 0;
  for (const auto& series : allSeries) {
    if (!series.isActive()) continue;
    for (auto occurrence = series.nextDate(); occurrence <= now;
         occurrence = series.calculateNextOccurrence(occurrence)) {
      if (isStored(jobs, recurringTransactionId(series.id(), occurrence))) continue;
      const auto transaction = occurrenceOf(series, occurrence);
      jobs.runRated([transaction](SqlSession& session, const RateBook& rates) {
            writeTransactions(session, {transaction}, rates);
          })
          .wait();
      ++created;
    }
  }
  return created;
}

}  // namespace vandrelle
