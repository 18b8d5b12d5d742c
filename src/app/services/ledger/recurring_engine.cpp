#include "app/services/ledger/recurring_engine.h"

#include <memory>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "platform/clock/iso_date_time.h"
#include "app/services/ledger/ledger_jobs.h"
#include "app/services/ledger/transaction_writes.h"

namespace vandrelle {
namespace {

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

// Every occurrence due by `now` of the active series, series by series in
// the given order, each series from its next date on.
std::vector<Transaction> dueOccurrences(const std::vector<RecurringTransaction>& allSeries, LocalDateTime now) {
  std::vector<Transaction> due;
  for (const auto& series : allSeries) {
    if (!series.isActive()) continue;
    for (auto occurrence = series.nextDate(); occurrence <= now;
         occurrence = series.calculateNextOccurrence(occurrence))
      due.push_back(occurrenceOf(series, occurrence));
  }
  return due;
}

// The ids among `candidates` that are stored: one query, the ids bound as
// one JSON list.
std::unordered_set<std::string> storedSeriesIds(SqlSession& session, const std::vector<Transaction>& candidates) {
  nlohmann::json ids = nlohmann::json::array();
  for (const auto& transaction : candidates) ids.push_back(transaction.id());
  std::unordered_set<std::string> stored;
  session.forEach("SELECT t.id FROM json_each(?) AS j JOIN transactions AS t ON t.id = j.value", {ids.dump()},
                  [&](const SqlRow& row) { stored.insert(row.text("id")); });
  return stored;
}

}  // namespace

std::string recurringTransactionId(const std::string& seriesId, LocalDateTime occurrence) {
  return "rt-" + seriesId + "-" + toIsoString(occurrence);
}

int processDueRecurringTransactions(LedgerJobs& jobs, const std::vector<RecurringTransaction>& allSeries,
                                    LocalDateTime now) {
  auto due = dueOccurrences(allSeries, now);
  if (due.empty()) return 0;
  // Set by the attempt that commits; an attempt that waits for rates rolls
  // back and runs again, so it is overwritten rather than added to.
  auto created = std::make_shared<int>(0);
  jobs.runRated([due = std::move(due), created](SqlSession& session, const RateBook& rates) {
        const auto stored = storedSeriesIds(session, due);
        std::vector<Transaction> missing;
        for (const auto& transaction : due)
          if (!stored.contains(transaction.id())) missing.push_back(transaction);
        if (!missing.empty()) writeTransactions(session, missing, rates);
        *created = static_cast<int>(missing.size());
      })
      .wait();
  return *created;
}

}  // namespace vandrelle
