#include "app/services/ledger/account_rows.h"

#include <utility>

#include "app/database/account_snapshots_table.h"
#include "app/database/accounts_table.h"
#include "platform/uuid/uuid.h"
#include "app/services/ledger/record_mappers.h"

namespace vandrelle {

std::vector<Account> readAccounts(SqlSession& session) {
  std::vector<Account> accounts;
  for (auto& row : AccountsTable::instance().select(session, "ORDER BY name"))
    accounts.push_back(mapAccount(std::move(row)));
  return accounts;
}

void writeNewAccount(SqlSession& session, const Account& account, const std::string& month) {
  AccountsTable::instance().insertOrReplace(session, createAccountCompanion(account));
  AccountSnapshotsTable::instance().insert(session, AccountSnapshotsCompanion{
                                                        .id = newUuid(),
                                                        .accountId = account.id(),
                                                        .month = month,
                                                        .balance = account.balance(),
                                                        .currency = account.currency(),
                                                        .source = std::string("manual"),
                                                    });
}

void rewriteAccount(SqlSession& session, const Account& account) {
  AccountsTable::instance().updateById(session, account.id(), createAccountCompanion(account));
}

}  // namespace vandrelle
