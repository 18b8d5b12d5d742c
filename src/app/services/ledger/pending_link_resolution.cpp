#include "app/services/ledger/pending_link_resolution.h"

#include <utility>

#include "app/database/accounts_table.h"
#include "app/database/transactions_table.h"
#include "app/services/ledger/holding_rows.h"
#include "app/services/ledger/pending_holding_links.h"
#include "app/services/ledger/record_mappers.h"
#include "app/services/ledger/transaction_writes.h"

namespace vandrelle {

std::vector<Transaction> resolvablePendingLinks(SqlSession& session, LocalDateTime now) {
  const HoldingLinkIndex holdings(readHoldings(session), AccountsTable::instance().select(session));
  std::vector<Transaction> linked;
  for (auto& row :
       TransactionsTable::instance().select(session, "WHERE linked_holding_id IS NULL AND metadata IS NOT NULL")) {
    const Transaction transaction = mapTransaction(std::move(row));
    const auto holdingId = holdings.find(transaction.metadata().value_or(nlohmann::ordered_json::object()));
    if (holdingId) linked.push_back(withResolvedLink(transaction, *holdingId, now));
  }
  return linked;
}

int resolvePendingLinks(SqlSession& session, const RateBook& rates, LocalDateTime now) {
  const auto linked = resolvablePendingLinks(session, now);
  for (const auto& transaction : linked) rewriteTransaction(session, transaction, rates);
  return static_cast<int>(linked.size());
}

}  // namespace vandrelle
