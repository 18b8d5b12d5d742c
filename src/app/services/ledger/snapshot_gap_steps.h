#pragma once

#include <exception>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/sql/sql_session.h"
#include "app/services/ledger/calendar_month.h"
#include "app/services/ledger/rate_book.h"
#include "app/services/ledger/snapshot_gap_plan.h"

namespace vandrelle {

// The two database jobs of one gap-filling run; between them the run looks
// up the month-end prices the cache lacks, outside any job. Snapshot rows
// have no index on their holding, so each job reads or deletes the rows of
// all its holdings together, and two commits serve the whole run. A holding
// to fill is written by the second job only: a run that ends before it
// (the program quitting while prices are asked) leaves it as it was, and
// the next run fills it.
//
// An error that stops a run is returned, not thrown, so that the owners
// processed before it stay written when the job commits; the owner it
// stopped at is left as it was. Missing rates are thrown: the job runs again
// with them.
//
// Threads: SQL worker only (inside a job).

// What the first job did, in the order of the owners.
struct GapFillingStart {
  std::vector<std::string> touchedAccounts;  // distinct, in order of first touch
  std::vector<HoldingGaps> toFill;          // automatic rows to replace by generated ones
  // For each of `toFill`, the month-end prices the cache holds, and the
  // month-ends still to look up.
  std::vector<std::map<LocalDateTime, double>> cachedPrices;
  std::vector<std::vector<LocalDateTime>> uncachedDates;
  std::exception_ptr error;  // stopped the run; later owners untouched
};

// Without `holdingId`: every account by name has its automatic rows replaced
// by those its manual rows give (accounts without manual rows keep every
// row; balances stay). Then every holding by name, or only the one with
// `holdingId`, that has manual rows: an appreciating one without an
// acquisition date takes one from its earliest automatic row and is
// rewritten (a failure there is logged, "Error inferring acquisition date: ",
// and leaves the holding as it was); a dated holding with a positive annual
// rate or linked transactions has its timeline rebuilt; any other has its
// automatic rows replaced by the second job and is to be filled.
GapFillingStart startGapFilling(SqlSession& session, const std::optional<std::string>& holdingId,
                                const CalendarMonth& current, const RateBook& rates);

// Replaces each holding's automatic rows by its generated rows (`prices[i]`
// for `start.toFill[i]`), brings each to its latest snapshot without
// recomputing its account, then, unless the first job stopped, recomputes
// the touched accounts from their holdings in order, up to the first that
// fails. Gives the error that stopped the run.
std::exception_ptr finishGapFilling(SqlSession& session, const GapFillingStart& start,
                                    const std::vector<std::map<LocalDateTime, double>>& prices,
                                    const RateBook& rates);

}  // namespace vandrelle
