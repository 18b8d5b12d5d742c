#pragma once

#include "platform/sql/sql_session.h"

namespace vandrelle {

// Deletes every row of the ledger's tables, the rows that belong to an
// account before the accounts; the price cache is not the ledger's and
// stays. Runs inside the caller's transaction.
void deleteLedgerRows(SqlSession& session);

}  // namespace vandrelle
