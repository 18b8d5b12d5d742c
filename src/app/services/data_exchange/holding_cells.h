#pragma once

#include <string>
#include <string_view>

namespace vandrelle {

// The holdings import's readings of two cells the export writes.
//
// Threads: any.

// "monthly" when the trimmed, lower-cased cell contains "month" ("Monthly",
// "per month"); else "annual" (an empty cell and "yearly" included).
std::string normalizeRatePeriod(std::string_view cell);

// "auto" when the trimmed, lower-cased cell is "auto"; else "manual", so the
// export's "current" (a holding without snapshots) reads back as "manual".
std::string normalizeSnapshotSource(std::string_view cell);

}  // namespace vandrelle
