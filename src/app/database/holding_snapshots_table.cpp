/*
 * Declares the `holding_snapshots` columns and builds the one table object from them.
 */
#include "app/database/holding_snapshots_table.h"

#include "app/database/table_impl.h"

namespace vandrelle {

// Matches the header's extern template, so the Table members for these types are compiled here.
template class Table<DriftHoldingSnapshot, HoldingSnapshotsCompanion>;

// Fields follow the row's member order; id, holding_id, month, units and price_per_unit lack a
// default and are not optional, so each insert must carry them.
HoldingSnapshotsTable::HoldingSnapshotsTable()
    : Table("holding_snapshots", "DriftHoldingSnapshot", "HoldingSnapshotsCompanion",
            {
                {"id", &DriftHoldingSnapshot::id, &HoldingSnapshotsCompanion::id},
                {"holding_id", &DriftHoldingSnapshot::holdingId, &HoldingSnapshotsCompanion::holdingId, std::nullopt, "REFERENCES investment_holdings (id) ON DELETE CASCADE"},
                {"month", &DriftHoldingSnapshot::month, &HoldingSnapshotsCompanion::month},
                {"units", &DriftHoldingSnapshot::units, &HoldingSnapshotsCompanion::units},
                {"price_per_unit", &DriftHoldingSnapshot::pricePerUnit, &HoldingSnapshotsCompanion::pricePerUnit},
                {"currency", &DriftHoldingSnapshot::currency, &HoldingSnapshotsCompanion::currency, "EUR"},
                {"source", &DriftHoldingSnapshot::source, &HoldingSnapshotsCompanion::source, "auto"},
            }) {}

const HoldingSnapshotsTable& HoldingSnapshotsTable::instance() {
  static const HoldingSnapshotsTable table;
  return table;
}

}  // namespace vandrelle
