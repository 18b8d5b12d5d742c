#pragma once

#include <string>

#include "app/database/holding_snapshots_table.h"
#include "platform/sql/sql_session.h"
#include "app/services/ledger/rate_book.h"

namespace vandrelle {

// Brings a holding to its latest snapshot (greatest month, any source): its
// units, price and currency become the snapshot's, and its last update now.
// Of several rows in that month a "manual" one wins, then the one stored
// first. With `recalculateBalance`, its account is then recomputed from its
// holdings (which throws for an account that no longer exists). Nothing
// changes for a missing holding or one without snapshots.
//
// Threads: SQL worker only (inside a job).
void syncHoldingWithLatestSnapshot(SqlSession& session, const std::string& holdingId, bool recalculateBalance,
                                   const RateBook& rates);

// The holding takes `latest`'s units, price and currency, its last update
// now; for a caller that knows the holding's latest row already.
void syncHoldingWithSnapshot(SqlSession& session, const DriftHoldingSnapshot& latest);

}  // namespace vandrelle
