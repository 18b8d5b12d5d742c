/*
 * Declares the `linked_accounts` columns, a table with no companion type, and builds its one table
 * object.
 */
#include "app/database/linked_accounts_table.h"

#include "app/database/table_impl.h"

namespace vandrelle {

template class Table<DriftLinkedAccount, NoCompanion>;

// The companion type name is empty and each field uses the declaration without a companion member,
// so its companion pointer is null; institution_logo is nullable yet defaults to ''.
LinkedAccountsTable::LinkedAccountsTable()
    : Table("linked_accounts", "DriftLinkedAccount", "",
            {
                {"id", &DriftLinkedAccount::id},
                {"provider", &DriftLinkedAccount::provider},
                {"provider_connection_id", &DriftLinkedAccount::providerConnectionId},
                {"provider_account_id", &DriftLinkedAccount::providerAccountId},
                {"local_account_id", &DriftLinkedAccount::localAccountId, std::nullopt, "REFERENCES accounts (id) ON DELETE CASCADE"},
                {"institution_name", &DriftLinkedAccount::institutionName},
                {"institution_logo", &DriftLinkedAccount::institutionLogo, ""},
                {"last_synced", &DriftLinkedAccount::lastSynced},
                {"status", &DriftLinkedAccount::status, "active"},
            }) {}

const LinkedAccountsTable& LinkedAccountsTable::instance() {
  static const LinkedAccountsTable table;
  return table;
}

}  // namespace vandrelle
