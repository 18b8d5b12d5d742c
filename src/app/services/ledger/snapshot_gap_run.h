#pragma once

#include <optional>
#include <string>

namespace vandrelle {

// One run of gap filling (DatabaseService::fillSnapshotGaps): without a
// holding id every account, then every holding; with one, only that holding.
// Each owner's step is its own job, so an error ends the run with the owners
// before it processed. Holdings come by name; the accounts they touched are
// recomputed from their holdings at the end, in order of first touch.
//
// Threads: blocks on the ledger's jobs and on price lookups; ledger executor
// only (never the main loop or the SQL worker).
void runSnapshotGapFilling(const std::optional<std::string>& holdingId);

}  // namespace vandrelle
