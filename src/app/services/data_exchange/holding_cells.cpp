/*
 * Maps two free-text holding cells onto the fixed values the holdings import stores, ignoring case
 * and surrounding spaces.
 */
#include "app/services/data_exchange/holding_cells.h"

#include "platform/text/ascii.h"

namespace vandrelle {

std::string normalizeRatePeriod(std::string_view cell) {
  return asciiLowerCase(trimAsciiSpace(cell)).find("month") != std::string::npos ? "monthly" : "annual";
}

std::string normalizeSnapshotSource(std::string_view cell) {
  return asciiLowerCase(trimAsciiSpace(cell)) == "auto" ? "auto" : "manual";
}

}  // namespace vandrelle
