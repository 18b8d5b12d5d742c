#pragma once

#include "app/database/account_snapshots_table.h"
#include "app/database/accounts_table.h"
#include "app/database/holding_snapshots_table.h"
#include "app/database/investment_holdings_table.h"
#include "app/database/recurring_transactions_table.h"
#include "app/database/savings_goals_table.h"
#include "app/database/transactions_table.h"

namespace vandrelle {

// Whether every read of a row will succeed, checked before a restore stores
// it: the row is read with the very mappers and parsers the ledger's reads
// use (date-time texts, metadata that must decode to a JSON object, snapshot
// months "yyyy-MM"). A row no read could take would fail every list, stream
// and gap filling that meets it. Each throws the reader's error, which says
// what does not read.
//
// Threads: any.
void requireReadableRow(const DriftAccount& row);
void requireReadableRow(const DriftTransaction& row);
void requireReadableRow(const DriftRecurringTransaction& row);
void requireReadableRow(const DriftSavingsGoal& row);
void requireReadableRow(const DriftInvestmentHolding& row);
void requireReadableRow(const DriftAccountSnapshot& row);
void requireReadableRow(const DriftHoldingSnapshot& row);

// Budgets, linked accounts and cached prices hold no text that a read parses.
template <class Row>
void requireReadableRow(const Row&) {}

}  // namespace vandrelle
