/*
 * Links pending transactions to holdings. One ledger job reads the pending transactions and the
 * holdings they can match. Then, on the ledger executor, each transaction whose metadata finds a
 * holding is rewritten through updateTransaction, one awaited write at a time. The number of
 * transactions linked is returned.
 */
#include "app/services/ledger/database_service.h"

#include <utility>
#include <vector>

#include "app/services/ledger/ledger_jobs.h"
#include "app/services/ledger/ledger_store.h"
#include "app/services/ledger/pending_holding_links.h"
#include "app/services/ledger/pending_link_resolution.h"

namespace vandrelle {

Task<int> DatabaseService::resolvePendingLinkedTransactions() {
  return ledgerExecutor().run([pending = ledgerJobs().run(readPendingLinks)] {
    const PendingLinks links = pending.wait();
    int linked = 0;
    for (const auto& transaction : links.transactions) {
      const auto holdingId = links.holdings.find(transaction.metadata().value_or(nlohmann::ordered_json::object()));
      if (!holdingId) continue;
      updateTransaction(withResolvedLink(transaction, *holdingId, Clock::now())).wait();
      ++linked;
    }
    return linked;
  });
}

}  // namespace vandrelle
