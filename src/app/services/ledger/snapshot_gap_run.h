#pragma once

#include <optional>
#include <string>

namespace vandrelle {

// One run of gap filling (DatabaseService::fillSnapshotGaps): without a
// holding id every account, then every holding; with one, only that holding.
// Two jobs, each one database transaction (snapshot_gap_steps.h), with the
// month-end prices the cache lacks looked up between them; an error ends the
// run with the owners before it processed.
//
// Threads: blocks on the ledger's jobs and on price lookups; ledger executor
// only (never the main loop or the SQL worker).
void runSnapshotGapFilling(const std::optional<std::string>& holdingId);

}  // namespace vandrelle
