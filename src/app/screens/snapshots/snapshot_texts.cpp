/*
 * Formats one snapshot row into a card's texts: quantity and price with two decimals, and their
 * product as the total, each amount directly prefixed by the currency code.
 */
#include "app/screens/snapshots/snapshot_texts.h"

#include "platform/format/fixed_decimals.h"

namespace vandrelle::snapshots {

SnapshotCardTexts snapshotCardTexts(const DriftHoldingSnapshot& row, const std::string& currency) {
  return {
      .month = row.month,
      .automatic = row.source == "auto",
      .quantity = formatFixed(row.units, 2) + " × " + currency + formatFixed(row.pricePerUnit, 2),
      .total = currency + formatFixed(row.units * row.pricePerUnit, 2),
  };
}

}  // namespace vandrelle::snapshots
