#pragma once

#include <string>

#include "app/database/holding_snapshots_table.h"

namespace vandrelle::snapshots {

inline constexpr char kManagerTitle[] = "Value History";
inline constexpr char kEmptyText[] = "No snapshots yet.\nAdd one to track value over time.";
inline constexpr char kAutoBadge[] = "AUTO";
inline constexpr char kDeleteTitle[] = "Delete Snapshot";
inline constexpr char kDeleteMessage[] = "Are you sure you want to delete this snapshot?";

// What one card of the value history reads, in the holding's currency code.
struct SnapshotCardTexts {
  std::string month;     // "2024-03", as stored
  bool automatic;        // an engine row: badge "AUTO", no delete, no edit
  std::string quantity;  // "10.00 × EUR187.40"
  std::string total;     // "EUR1874.00"
};

SnapshotCardTexts snapshotCardTexts(const DriftHoldingSnapshot& row, const std::string& currency);

}  // namespace vandrelle::snapshots
