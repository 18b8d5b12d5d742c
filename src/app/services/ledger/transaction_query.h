#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/models/transaction.h"
#include "platform/clock/clock.h"
#include "platform/sql/sql_session.h"
#include "platform/sql/sql_value.h"

namespace vandrelle {

// The filters of DatabaseService::watchTransactions; every field is optional
// and each one given adds a condition that must hold:
// - accountId: the transaction's account;
// - categories: category IN the list (an empty list does not filter);
// - from / to: date bounds, both inclusive, compared as stored ISO text (a
//   `to` at midnight leaves out the later hours of that day);
// - minAmount (inclusive) / maxAmount (exclusive): the amount as entered, in
//   its own currency, whatever the direction;
// - isRecurring: true keeps only transactions generated from a series;
// - searchQuery: case-insensitive substring of the description, where "%"
//   and "_" typed by the user act as LIKE wildcards (empty does not filter);
// - limit: at most that many rows, the newest.
// Rows come newest first; rows of the same date in the order they were
// stored, the latest first.
struct TransactionQuery {
  std::optional<std::string> accountId;
  std::optional<std::vector<std::string>> categories;
  std::optional<LocalDateTime> from;
  std::optional<LocalDateTime> to;
  std::optional<double> minAmount;
  std::optional<double> maxAmount;
  std::optional<bool> isRecurring;
  std::optional<std::string> searchQuery;
  std::optional<int> limit;
};

// A statement with its values; user input only ever travels as bound values.
struct BoundStatement {
  std::string sql;
  std::vector<SqlValue> params;
};

BoundStatement selectTransactions(const TransactionQuery& query);

// The statement of `query` as `session`'s store answers it fastest: the
// newest rows of an account that holds a good share of the store are found
// by walking the dates from the newest, rather than by sorting every row of
// the account, when only the first `limit` are wanted. Same rows, same order.
//
// Threads: SQL worker only (inside a job).
BoundStatement selectTransactionsIn(SqlSession& session, const TransactionQuery& query);

// The keys (rowids) of the rows `query` selects, in the same order, with the
// month of each (year * 12 + month - 1, from its stored date): what long
// lists hold instead of the rows, which they read in windows; the months
// place a list's month headers.
// It has no equality: every run of a stream of it counts as a change, since
// an edit changes rows without moving a key.
struct TransactionKeys {
  std::vector<std::int64_t> keys;
  std::vector<std::int32_t> months;  // one per key
};
BoundStatement selectTransactionKeys(const TransactionQuery& query);
TransactionKeys readTransactionKeys(SqlSession& session, const BoundStatement& statement);

// The transactions of `keys`, in their order; a key whose row is gone gives
// an empty place.
//
// Threads: SQL worker only (inside a job).
std::vector<std::optional<Transaction>> readTransactionsByKeys(SqlSession& session,
                                                               const std::vector<std::int64_t>& keys);

// The transactions `statement` selects from the transactions table, in its
// order, each row mapped as it is read (no table of rows is held first).
//
// Threads: SQL worker only (inside a job).
std::vector<Transaction> readTransactions(SqlSession& session, const BoundStatement& statement);

}  // namespace vandrelle
