/*
 * Writes account rows inside the caller's session: a new account together with a manual snapshot
 * of its balance for one month, or a change of an account's type alone.
 */
#include "app/services/ledger/account_writes.h"

#include "app/database/account_snapshots_table.h"
#include "app/database/accounts_table.h"
#include "app/services/ledger/record_mappers.h"
#include "platform/uuid/uuid.h"

namespace vandrelle {

void writeNewAccount(SqlSession& session, const Account& account, const std::string& month) {
  AccountsTable::instance().insertOrReplace(session, createAccountCompanion(account));
  // The snapshot gets a fresh id on every call, so calling again for the same account never
  // replaces an earlier snapshot by id, unlike the account row.
  AccountSnapshotsTable::instance().insert(session, AccountSnapshotsCompanion{
                                                        .id = newUuid(),
                                                        .accountId = account.id(),
                                                        .month = month,
                                                        .balance = account.balance(),
                                                        .currency = account.currency(),
                                                        .source = std::string("manual"),
                                                    });
}

void retypeAccount(SqlSession& session, const std::string& accountId, const std::string& type) {
  session.execute("UPDATE accounts SET type = ? WHERE id = ?", {type, accountId});
}

}  // namespace vandrelle
