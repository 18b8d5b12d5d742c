#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "app/models/transaction.h"
#include "platform/sql/sql_session.h"
#include "app/services/ledger/rate_book.h"

namespace vandrelle {

// The bodies of the four transaction writes. Each runs inside the one
// database transaction of its operation (see runRatedJob), writes the rows,
// applies the balance rule to every account whose transactions changed, and
// rebuilds the timeline of every linked holding involved; any error rolls
// the whole write back.
//
// Threads: SQL worker only (inside a job).

// Insert-or-replace each transaction in order; then the balance rule once per
// distinct account in order of first appearance, and one rebuild per distinct
// linked holding. A row that replaces a stored one of another account also
// recomputes that former account (when it still exists) and rebuilds the
// holding it was linked to, as an update would.
void writeTransactions(SqlSession& session, const std::vector<Transaction>& transactions, const RateBook& rates);
// Inserts `count` new transactions that `transactionAt` makes one at a time
// by index, each asked for once, so a large write never holds them all; then
// the balance rule and the rebuilds as above. Their ids must be new: one
// already stored fails the write with the store's constraint error, so no
// row is replaced unseen.
void writeNewTransactions(SqlSession& session, std::size_t count,
                          const std::function<Transaction(std::size_t)>& transactionAt, const RateBook& rates);

// Rewrites the stored row with the transaction's id (no row changes when none
// exists); recomputes the transaction's account, then its former account when
// it moved; rebuilds the former linked holding, then the new one.
void rewriteTransaction(SqlSession& session, const Transaction& transaction, const RateBook& rates);

// Deletes the row; recomputes `accountId`, and also the stored row's own
// account when that differs (and still exists); rebuilds the row's linked
// holding.
void removeTransaction(SqlSession& session, const std::string& id, const std::string& accountId,
                       const RateBook& rates);

}  // namespace vandrelle
