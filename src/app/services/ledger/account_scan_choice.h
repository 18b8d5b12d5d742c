#pragma once

#include <cstdint>
#include <string>

#include "platform/sql/sql_session.h"

namespace vandrelle {

// How the balance rule reads the rows of one account. Through the index on
// account_id each row is looked up in the table on its own, which costs more
// than reading the whole table in order once the account holds about a third
// of all rows. Both ways visit the account's rows in the same order (by
// rowid), so a sum over them is the same to the last bit either way.
enum class AccountScan { throughIndex, wholeTable };

// The way that reads the account's rows faster: the whole table when the
// rows the account's last sum saw (rememberAccountRows) are at least a
// third of the rowids the table spans now, otherwise the index. An account
// not summed yet in this process, or whose file is another's, is read
// through the index. What is remembered only ever picks the way; a count
// grown stale (another process wrote) costs time, never a different sum.
//
// Threads: SQL workers (inside a job); the remembered counts are guarded by
// a mutex.
AccountScan accountScanFor(SqlSession& session, const std::string& accountId);

// Remembers how many rows a sum over the account's rows just saw.
void rememberAccountRows(SqlSession& session, const std::string& accountId, std::int64_t rows);

}  // namespace vandrelle
