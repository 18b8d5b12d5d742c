/*
 * Reads every account row inside the caller's session, ordered by name, and maps each row into an
 * Account.
 */
#include "app/services/ledger/account_rows.h"

#include <utility>

#include "app/database/accounts_table.h"
#include "app/services/ledger/record_mappers.h"

namespace vandrelle {

std::vector<Account> readAccounts(SqlSession& session) {
  std::vector<Account> accounts;
  for (auto& row : AccountsTable::instance().select(session, "ORDER BY name"))
    accounts.push_back(mapAccount(std::move(row)));
  return accounts;
}

}  // namespace vandrelle
