/*
 * Finds stored transactions that still carry a pending holding link and links those whose holding
 * can now be found. readPendingLinks loads the candidate rows and builds one HoldingLinkIndex from
 * the current holdings and accounts. linkPendingTransactions looks each candidate up and rewrites
 * the matches through rewriteTransaction, using the caller's session and rates.
 */
#include "app/services/ledger/pending_link_resolution.h"

#include <string>
#include <utility>

#include "app/database/accounts_table.h"
#include "app/database/transactions_table.h"
#include "app/services/ledger/holding_rows.h"
#include "app/services/ledger/record_mappers.h"
#include "app/services/ledger/transaction_writes.h"

namespace vandrelle {

PendingLinks readPendingLinks(SqlSession& session) {
  // "_" is a wildcard of LIKE, which only widens the filter; the index
  // decides on the rows mapped.
  static const std::string kMentionsPendingKey =
      "WHERE linked_holding_id IS NULL AND metadata LIKE '%import_linked_holding_%'";
  // The SQL filter only narrows; a row whose metadata has no usable key is answered with nullopt
  // by find.
  std::vector<Transaction> transactions;
  for (auto& row : TransactionsTable::instance().select(session, kMentionsPendingKey))
    transactions.push_back(mapTransaction(std::move(row)));
  return {HoldingLinkIndex(readHoldings(session), AccountsTable::instance().select(session)),
          std::move(transactions)};
}

int linkPendingTransactions(SqlSession& session, const PendingLinks& pending, const RateBook& rates,
                            LocalDateTime now) {
  int linked = 0;
  for (const auto& transaction : pending.transactions) {
    // A transaction with no metadata is passed as an empty object, which find answers with
    // nullopt.
    const auto holdingId = pending.holdings.find(transaction.metadata().value_or(nlohmann::ordered_json::object()));
    if (!holdingId) continue;
    rewriteTransaction(session, withResolvedLink(transaction, *holdingId, now), rates);
    // Only rewritten transactions are counted.
    ++linked;
  }
  return linked;
}

}  // namespace vandrelle
