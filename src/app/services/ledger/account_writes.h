#pragma once

#include <string>

#include "app/models/account.h"
#include "platform/sql/sql_session.h"

namespace vandrelle {

// Account writes that other writes build on.
//
// Threads: SQL worker only (inside a job).

// Inserts the account row (replacing one with the same id), then one
// "manual" account snapshot of its balance for `month` ("yyyy-MM").
void writeNewAccount(SqlSession& session, const Account& account, const std::string& month);

// Sets the type of the account with that id; every other column stays, the
// balance included. No row with that id, no change.
void retypeAccount(SqlSession& session, const std::string& accountId, const std::string& type);

}  // namespace vandrelle
