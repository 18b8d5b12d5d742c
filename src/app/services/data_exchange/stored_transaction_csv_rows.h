#pragma once

#include <vector>

#include "app/services/data_exchange/transactions_csv_layout.h"
#include "platform/sql/sql_session.h"
#include "platform/text/text_arena.h"

namespace vandrelle {

// Every stored transaction as its export row, in stored order, read by one
// statement stepped to its end: the texts are kept together in `texts`, no
// Transaction is made of a row whose values are of the kinds the store
// writes. A row holding anything else (a value of another kind, a date the
// fast read does not take) is read as the ledger reads it, so it gives the
// same cells or fails with the same error.
//
// Threads: SQL worker only (inside a job).
std::vector<TransactionCsvRow> readStoredTransactionCsvRows(SqlSession& session, TextArena& texts);

}  // namespace vandrelle
