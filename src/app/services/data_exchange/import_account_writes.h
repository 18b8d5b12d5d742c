#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "app/models/transaction.h"
#include "app/services/data_exchange/csv_transaction_import_result.h"
#include "platform/sql/sql_session.h"

namespace vandrelle {

// The accounts a read transactions import creates and retypes, written
// against the store as it is at the write, not as the read found it: an
// account the read planned to create that another write has stored since,
// under the same name in any case, is not created again. The stored one
// stands in for it (of two whose names differ only in case, the later in
// name order), retyped only when a type cell of the file named a type, as
// a stored account is at the read. Gives the planned id -> stored id of
// each account stood in for.
//
// Threads: SQL worker only (inside the import's write transaction).
std::unordered_map<std::string, std::string> writeImportAccounts(SqlSession& session,
                                                                 const CsvTransactionImportResult& result,
                                                                 const std::string& month);

// `transaction`, its account id replaced when `replaced` holds it.
Transaction withStoredAccount(Transaction transaction, const std::unordered_map<std::string, std::string>& replaced);

}  // namespace vandrelle
