#include "app/services/ledger/database_service.h"

#include "app/services/ledger/ledger_jobs.h"
#include "app/services/ledger/ledger_store.h"
#include "app/services/ledger/pending_link_resolution.h"

namespace vandrelle {

Task<int> DatabaseService::resolvePendingLinkedTransactions() {
  return ledgerExecutor().run([pending = ledgerJobs().run([](SqlSession& session) {
                                 return resolvablePendingLinks(session, Clock::now());
                               })] {
    const auto linked = pending.wait();
    for (const auto& transaction : linked) updateTransaction(transaction).wait();
    return static_cast<int>(linked.size());
  });
}

}  // namespace vandrelle
