#pragma once

#include <vector>

#include "app/models/transaction.h"
#include "app/services/ledger/pending_holding_links.h"
#include "app/services/ledger/rate_book.h"
#include "platform/sql/sql_session.h"

namespace vandrelle {

// The transactions whose pending holding link may now find its holding, and
// the holdings to look in.
//
// Threads: SQL worker only (inside a job).
struct PendingLinks {
  HoldingLinkIndex holdings;
  std::vector<Transaction> transactions;  // unlinked, with a pending link in their metadata
};

// Only the rows whose metadata mentions a pending key are mapped: an import
// stores its source on every row, and the rows without a link are the many.
PendingLinks readPendingLinks(SqlSession& session);

// Links each transaction of `pending` whose holding is found, as the
// transaction write rewriteTransaction does, in the caller's database
// transaction; gives the number linked.
int linkPendingTransactions(SqlSession& session, const PendingLinks& pending, const RateBook& rates,
                            LocalDateTime now);

}  // namespace vandrelle
