/*
 * Declares the account_snapshots columns, each linking a column name to its row field and
 * companion field, optionally with a default and a constraint. Also instantiates the Table
 * template for this pair, matching the header's extern declaration.
 */
#include "app/database/account_snapshots_table.h"

#include "app/database/table_impl.h"

namespace vandrelle {

template class Table<DriftAccountSnapshot, AccountSnapshotsCompanion>;

AccountSnapshotsTable::AccountSnapshotsTable()
    : Table("account_snapshots", "DriftAccountSnapshot", "AccountSnapshotsCompanion",
            {
                {"id", &DriftAccountSnapshot::id, &AccountSnapshotsCompanion::id},
                {"account_id", &DriftAccountSnapshot::accountId, &AccountSnapshotsCompanion::accountId, std::nullopt, "REFERENCES accounts (id) ON DELETE CASCADE"},
                {"month", &DriftAccountSnapshot::month, &AccountSnapshotsCompanion::month},
                {"balance", &DriftAccountSnapshot::balance, &AccountSnapshotsCompanion::balance},
                {"currency", &DriftAccountSnapshot::currency, &AccountSnapshotsCompanion::currency, "EUR"},
                {"source", &DriftAccountSnapshot::source, &AccountSnapshotsCompanion::source, "auto"},
            }) {}

// Function-local static, built once on the first call.
const AccountSnapshotsTable& AccountSnapshotsTable::instance() {
  static const AccountSnapshotsTable table;
  return table;
}

}  // namespace vandrelle
