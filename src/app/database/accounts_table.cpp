/*
 * Declares the accounts columns, linking each column name to its row field and companion field,
 * with defaults where given. Also instantiates the Table template for this pair, matching the
 * header's extern declaration.
 */
#include "app/database/accounts_table.h"

#include "app/database/table_impl.h"

namespace vandrelle {

template class Table<DriftAccount, AccountsCompanion>;

AccountsTable::AccountsTable()
    : Table("accounts", "DriftAccount", "AccountsCompanion",
            {
                {"id", &DriftAccount::id, &AccountsCompanion::id},
                {"name", &DriftAccount::name, &AccountsCompanion::name},
                {"type", &DriftAccount::type, &AccountsCompanion::type},
                {"balance", &DriftAccount::balance, &AccountsCompanion::balance, 0.0},
                {"currency", &DriftAccount::currency, &AccountsCompanion::currency, "EUR"},
                {"institution", &DriftAccount::institution, &AccountsCompanion::institution, ""},
                {"last_synced", &DriftAccount::lastSynced, &AccountsCompanion::lastSynced},
                {"asset_class", &DriftAccount::assetClass, &AccountsCompanion::assetClass, "cash"},
                {"region", &DriftAccount::region, &AccountsCompanion::region, "global"},
                {"country_code", &DriftAccount::countryCode, &AccountsCompanion::countryCode, ""},
                {"target_allocation_pct", &DriftAccount::targetAllocationPct, &AccountsCompanion::targetAllocationPct, 0.0},
            }) {}

// Function-local static, built once on the first call.
const AccountsTable& AccountsTable::instance() {
  static const AccountsTable table;
  return table;
}

}  // namespace vandrelle
