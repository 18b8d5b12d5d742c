#include "app/providers/ledger_change_providers.h"

#include <memory>
#include <set>
#include <string>

#include "app/services/ledger/database_service.h"

namespace vandrelle {
namespace {

Stream<LedgerChange> changesOf(std::set<std::string> tables) {
  return DatabaseService::database().watch<LedgerChange>(std::move(tables),
                                                         [](SqlSession&) { return LedgerChange{}; });
}

// A query stream's first run is queued behind the runs already queued, and
// delivered after them; the stream is dropped once it delivered.
Task<void> afterQueuedStreamRuns() try {
  Task<void>::Promise done;
  auto subscription = std::make_shared<Subscription>();
  auto finish = [done, subscription](std::exception_ptr error) {
    if (!subscription->active()) return;
    subscription->reset();
    error ? done.setException(error) : done.setValue();
  };
  *subscription = DatabaseService::database().watch<bool>({}, [](SqlSession&) { return true; }).listen(
      [finish](const bool&) { finish(nullptr); }, finish);
  return done.task();
} catch (...) {
  return Task<void>::fromException(std::current_exception());
}

}  // namespace

const StreamProvider<LedgerChange> transactionsChangedProvider([](Ref&) { return changesOf({"transactions"}); });

const StreamProvider<LedgerChange> netWorthInputsChangedProvider(
    [](Ref&) { return changesOf({"transactions", "accounts", "investment_holdings", "holding_snapshots"}); });

// The job runs after every job issued before it, so the stream runs those
// queued by their commits are in the queue before the barrier stream's run.
Task<void> afterLedgerNotifications() {
  try {
    return DatabaseService::database().run([](SqlSession&) {}).next(afterQueuedStreamRuns);
  } catch (...) {
    return Task<void>::fromException(std::current_exception());
  }
}

}  // namespace vandrelle
