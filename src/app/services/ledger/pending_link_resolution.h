#pragma once

#include <vector>

#include "app/models/transaction.h"
#include "platform/clock/clock.h"
#include "platform/sql/sql_session.h"
#include "app/services/ledger/rate_book.h"

namespace vandrelle {

// Pending holding links (pending_holding_links.h) resolved against the
// stored holdings, inside the caller's job.
//
// Threads: SQL worker only (inside a job).

// The unlinked transactions with metadata whose pending keys name a holding
// of the store, each linked to it as of `now` (withResolvedLink); the others
// are left out.
std::vector<Transaction> resolvablePendingLinks(SqlSession& session, LocalDateTime now);

// Rewrites each of those transactions (rewriteTransaction), so that balances
// and timelines follow; gives the number linked.
int resolvePendingLinks(SqlSession& session, const RateBook& rates, LocalDateTime now);

}  // namespace vandrelle
