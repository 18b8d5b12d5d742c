#pragma once

#include <string>
#include <vector>

#include "app/models/account.h"
#include "platform/sql/sql_session.h"

namespace vandrelle {

// The account reads and writes that operations share, inside the caller's
// job.
//
// Threads: SQL worker only (inside a job).

// Every account, name ascending (byte order).
std::vector<Account> readAccounts(SqlSession& session);
// Insert-or-replace the account, then a "manual" snapshot of its balance and
// currency for `month` ("yyyy-MM") under a new id.
void writeNewAccount(SqlSession& session, const Account& account, const std::string& month);
// Rewrites every column of the row with the account's id, balance included;
// none changes when there is no such row.
void rewriteAccount(SqlSession& session, const Account& account);

}  // namespace vandrelle
