#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/database/row_operations.h"
#include "app/database/table.h"
#include "app/database/value.h"

namespace vandrelle {

class HoldingSnapshotsTable;

// One row of `holding_snapshots`: a holding's quantity and price at one month.
struct DriftHoldingSnapshot {
  using TableType = HoldingSnapshotsTable;

  std::string id{};          // snapshot identifier
  std::string holdingId{};   // holding
  std::string month{};       // month "yyyy-MM"
  double units{};            // quantity at the month
  double pricePerUnit{};     // price of one unit at the month
  std::string currency{};    // currency code
  std::string source{};      // "manual" or "auto"
};

// The insert/update record of `holding_snapshots`: only present fields are written.
struct HoldingSnapshotsCompanion {
  using TableType = HoldingSnapshotsTable;

  Value<std::string> id{};
  Value<std::string> holdingId{};
  Value<std::string> month{};
  Value<double> units{};
  Value<double> pricePerUnit{};
  Value<std::string> currency{};
  Value<std::string> source{};
};

extern template class Table<DriftHoldingSnapshot, HoldingSnapshotsCompanion>;

// The `holding_snapshots` table; one per process.
class HoldingSnapshotsTable : public Table<DriftHoldingSnapshot, HoldingSnapshotsCompanion> {
 public:
  static const HoldingSnapshotsTable& instance();

 private:
  HoldingSnapshotsTable();
};

}  // namespace vandrelle
