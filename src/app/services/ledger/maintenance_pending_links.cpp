#include "app/services/ledger/database_service.h"

#include <utility>
#include <vector>

#include "app/services/ledger/holding_rows.h"
#include "app/services/ledger/ledger_jobs.h"
#include "app/services/ledger/ledger_store.h"
#include "app/services/ledger/pending_holding_links.h"
#include "app/services/ledger/record_mappers.h"

namespace vandrelle {
namespace {

struct PendingLinks {
  HoldingLinkIndex holdings;
  std::vector<Transaction> transactions;  // unlinked, with metadata
};

PendingLinks readPendingLinks(SqlSession& session) {
  std::vector<Transaction> transactions;
  for (auto& row :
       TransactionsTable::instance().select(session, "WHERE linked_holding_id IS NULL AND metadata IS NOT NULL"))
    transactions.push_back(mapTransaction(std::move(row)));
  return {HoldingLinkIndex(readHoldings(session), AccountsTable::instance().select(session)),
          std::move(transactions)};
}

}  // namespace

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
