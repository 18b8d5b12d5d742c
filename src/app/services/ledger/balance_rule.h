#pragma once

#include <string>
#include <vector>

#include "platform/sql/sql_session.h"
#include "app/services/ledger/rate_book.h"

namespace vandrelle {

// The balance rule of every transaction write: an account's balance is the
// sum over ALL its transactions of the amount (income counts positive, an
// expense negative), each first converted from the transaction's currency
// into the account's. Runs inside the caller's database transaction, with the
// rates the operation fetched beforehand.
//
// All sums are computed before any balance is written. Throws
// std::runtime_error("No element") when an account does not exist, and
// MissingRates naming every conversion that `rates` lacks; either way the
// caller's transaction rolls back.
//
// Threads: SQL worker only (inside a job).
void recalculateBalances(SqlSession& session, const std::vector<std::string>& accountIds,
                         const RateBook& rates);
// The same balances, for a write of many rows: when the accounts hold a
// large share of the store's rows, their sums come from one pass over the
// whole table instead of one pass over each account's rows, which fetches
// the table's pages again for every account. Every sum adds the same rows in
// the same order (that of storage), so the balances are the same to the bit.
void recalculateBalancesOfManyRows(SqlSession& session, const std::vector<std::string>& accountIds,
                                   const RateBook& rates);

}  // namespace vandrelle
