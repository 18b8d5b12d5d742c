#pragma once

#include <map>
#include <optional>
#include <string>

#include "app/models/investment_holding.h"
#include "platform/sql/sql_session.h"
#include "app/services/ledger/calendar_month.h"
#include "app/services/ledger/rate_book.h"
#include "app/services/ledger/snapshot_gap_plan.h"

namespace vandrelle {

// The database steps of gap filling, one owner at a time; the run
// (DatabaseService::fillSnapshotGaps) looks month-end prices up between a
// holding's two steps, outside any job.
//
// Threads: SQL worker only (inside a job).

// Replaces the account's automatic rows by those its manual rows give; an
// account without manual rows keeps every row. Never changes its balance.
void fillAccountGaps(SqlSession& session, const std::string& accountId, const CalendarMonth& current);

// What the first step of a holding did.
struct HoldingGapStart {
  enum class Outcome {
    kSkipped,  // no manual rows: nothing touched
    kRebuilt,  // handed to the timeline rebuild
    kToFill,   // automatic rows deleted; `gaps` says what to generate
  };
  Outcome outcome = Outcome::kSkipped;
  std::optional<HoldingGaps> gaps;
};

// Reads the holding's manual rows; for an appreciating holding without an
// acquisition date infers one from its earliest automatic row and rewrites
// the holding (a failure there is logged, "Error inferring acquisition date:
// ", and leaves the holding as it was); a dated holding with a positive
// annual rate or linked transactions is rebuilt; any other deletes its
// automatic rows.
HoldingGapStart startHoldingGaps(SqlSession& session, const InvestmentHolding& holding, const CalendarMonth& current,
                                 const RateBook& rates);

// Inserts the generated rows in one batch, then brings the holding to its
// latest snapshot (without recomputing its account).
void finishHoldingGaps(SqlSession& session, const HoldingGaps& gaps,
                       const std::map<LocalDateTime, double>& monthEndPrices);

}  // namespace vandrelle
