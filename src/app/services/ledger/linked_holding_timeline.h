#pragma once

#include <string>

#include "platform/sql/sql_session.h"
#include "app/services/ledger/rate_book.h"

namespace vandrelle {

// Rebuilds the monthly snapshots of the holding whose timeline linked
// transactions feed, and recomputes the holding's account from its holdings.
// Every transaction write calls it inside its own database transaction, after
// the balance rule, so a failure here rolls the whole write back. It does
// nothing for a holding that does not exist.
//
// Holdings have no timeline yet: until the holdings operations exist, no
// holding has linked snapshots to rebuild, and this leaves the store as it is.
//
// Threads: SQL worker only (inside a job).
void rebuildLinkedHoldingTimeline(SqlSession& session, const std::string& holdingId, const RateBook& rates);

}  // namespace vandrelle
