#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/database/holding_snapshots_table.h"

#include "platform/sql/sql_session.h"
#include "app/services/ledger/rate_book.h"

namespace vandrelle {

// Rebuilds the monthly timeline of a holding that has an acquisition date:
// every snapshot of the holding, "manual" ones included, is replaced by one
// row per month from the acquisition month through the current one. The
// first row ("manual") holds the base value per unit (cost basis per unit
// when the cost basis is above 0, else the price) plus that month's flow;
// each later row ("auto") grows the value before by the annual rate ÷ 12 %
// and adds its month's flow, the value floored at 0. A month's flow is the
// sum of the transactions linked to the holding dated in it, converted into
// the holding's currency, income positive, per unit. Then the holding's price
// becomes the last value and its account is recomputed from its holdings.
//
// Does nothing for a missing holding or one without an acquisition date.
// The transaction writes call it inside their own database transaction, so a
// failure rolls the whole write back; throws MissingRates, before anything is
// written, when `rates` lacks a conversion.
//
// Threads: SQL worker only (inside a job).
void rebuildLinkedHoldingTimeline(SqlSession& session, const std::string& holdingId, const RateBook& rates);

// The rebuild in two halves, for a caller that rebuilds many holdings at
// once (snapshot rows have no index on their holding, so one delete for all
// of them saves a pass over the table per holding).
struct LinkedTimeline {
  std::string holdingId;
  std::string accountId;
  std::vector<DriftHoldingSnapshot> rows;  // month order, the first "manual"
};
// Reads what the timeline is made of; nothing for a missing holding or one
// without an acquisition date. Throws, before anything is written, for an
// account that does not exist and for missing rates.
std::optional<LinkedTimeline> planLinkedHoldingTimeline(SqlSession& session, const std::string& holdingId,
                                                        const RateBook& rates);
// Replaces the snapshots of every timeline's holding by its rows, sets each
// holding's price to its last value, then recomputes each account once, in
// order of first appearance.
void writeLinkedHoldingTimelines(SqlSession& session, const std::vector<LinkedTimeline>& timelines,
                                 const RateBook& rates);

}  // namespace vandrelle
