#pragma once

#include <vector>

#include "app/models/account.h"
#include "platform/sql/sql_session.h"

namespace vandrelle {

// Every account, name ascending (byte order), inside the caller's job.
//
// Threads: SQL worker only (inside a job).
std::vector<Account> readAccounts(SqlSession& session);

}  // namespace vandrelle
