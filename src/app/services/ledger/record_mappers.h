#pragma once

#include <string>

#include "app/database/accounts_table.h"
#include "app/database/recurring_transactions_table.h"
#include "app/database/transactions_table.h"
#include "app/models/account.h"
#include "app/models/recurring_transaction.h"
#include "app/models/transaction.h"

namespace vandrelle {

// Conversions between stored rows and the ledger's domain records. Dates are
// stored as local ISO-8601 text; a date text that does not parse, or metadata
// that is not a JSON object, throws std::runtime_error, failing the whole read.
// Rows are taken by value so that their texts move into the record.
// Every companion carries every column, so an update through it rewrites the
// whole row. Making one refuses values that no read could parse back
// (storable_values.h), so a write fails before its first statement.

Account mapAccount(DriftAccount row);
AccountsCompanion createAccountCompanion(const Account& account);

// Tags are stored joined with ","; reading splits at every "," and keeps
// empty tags, so "a,,b" reads as three tags and "" as none.
Transaction mapTransaction(DriftTransaction row);
TransactionsCompanion createTransactionCompanion(const Transaction& transaction);

RecurringTransaction mapRecurringTransaction(DriftRecurringTransaction row);
RecurringTransactionsCompanion createRecurringCompanion(const RecurringTransaction& series);

// A stored date-time text read back; throws std::runtime_error naming the text.
LocalDateTime parseStoredDateTime(const std::string& text);

}  // namespace vandrelle
