/*
 * Builds the SQL for filtered transaction lists and reads their results. Every filter becomes a
 * condition with bound values through WhereClause. A single builder serves the full-row, key-only
 * and date-walking forms, so all three select the same rows in the same order. Key lists hold
 * rowids and months, and readTransactionsByKeys later fetches a window of those rows and puts each
 * one back in its key's place.
 */
#include "app/services/ledger/transaction_query.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "app/database/transactions_table.h"
#include "app/services/ledger/record_mappers.h"
#include "platform/clock/iso_date_time.h"
#include "platform/text/lower_case.h"

namespace vandrelle {
namespace {

// Joins conditions with AND behind a single WHERE and appends each condition's values in the order
// of their ? marks, since the values are bound by position.
class WhereClause {
 public:
  void add(const std::string& condition, std::vector<SqlValue> values) {
    text_ += (text_.empty() ? " WHERE " : " AND ") + condition;
    for (auto& value : values) params_.push_back(std::move(value));
  }
  const std::string& text() const { return text_; }
  std::vector<SqlValue>& params() { return params_; }

 private:
  std::string text_;
  std::vector<SqlValue> params_;
};

// Example: 3 gives "?, ?, ?", and 0 gives the empty text.
std::string placeholders(std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += i == 0 ? "?" : ", ?";
  return text;
}

// "2026-03" as 2026 * 12 + 2.
std::int32_t keyedRowMonth(std::string_view text) {
  // Text shorter than 7 characters keeps month 1, so "2026" gives 2026 * 12. A failed parse leaves
  // the defaults, so an empty date gives 0.
  int year = 0;
  unsigned month = 1;
  std::from_chars(text.data(), text.data() + std::min<std::size_t>(4, text.size()), year);
  if (text.size() >= 7) std::from_chars(text.data() + 5, text.data() + 7, month);
  return year * 12 + static_cast<std::int32_t>(month) - 1;
}

// A walk over the dates meets one of the account's rows in every
// 1 / share rows it reads; below this share sorting the account's own rows
// costs less.
constexpr std::int64_t kWalkDatesFromShare = 50;

// Only a limited query of one account can walk the dates. The store's size is read as MAX(rowid),
// which needs no row count and is 0 for an empty table. An account with 20 rows among 1,000 stored
// qualifies, since 20 * 50 >= 1,000.
bool walksDatesForAccount(SqlSession& session, const TransactionQuery& query) {
  if (!query.limit || !query.accountId) return false;
  const auto held = session.queryOne("SELECT COUNT(*) AS n FROM transactions WHERE account_id = ?", {*query.accountId});
  const auto stored = session.queryOne("SELECT IFNULL(MAX(rowid), 0) AS n FROM transactions");
  return held->integer("n") * kWalkDatesFromShare >= stored->integer("n");
}

BoundStatement selectTransactions(const TransactionQuery& query, bool walkDates,
                                  const char* columns = "*") {
  WhereClause where;
  // "+" keeps SQLite from the account's index, so that the date index gives
  // the rows in their order and the walk stops at the limit.
  if (query.accountId) where.add(walkDates ? "+account_id = ?" : "account_id = ?", {*query.accountId});
  if (query.categories && !query.categories->empty()) {
    const auto condition = "category IN (" + placeholders(query.categories->size()) + ")";
    where.add(condition, std::vector<SqlValue>(query.categories->begin(), query.categories->end()));
  }
  if (query.from) where.add("date >= ?", {toIsoString(*query.from)});
  if (query.to) where.add("date <= ?", {toIsoString(*query.to)});
  if (query.minAmount) where.add("amount >= ?", {*query.minAmount});
  if (query.maxAmount) where.add("amount < ?", {*query.maxAmount});
  // Only true filters; false and an absent value both keep every row.
  if (query.isRecurring.value_or(false)) where.add("id LIKE 'rt-%'", {});
  // SQLite's lower() folds ASCII only, so the query is lower-cased here in full.
  if (query.searchQuery && !query.searchQuery->empty())
    where.add("lower(description) LIKE '%' || ? || '%'", {toLowerCase(*query.searchQuery)});

  // rowid DESC breaks ties within one date, so the latest stored row comes first. The key and
  // full-row forms therefore list rows in the same order.
  BoundStatement statement{std::string("SELECT ") + columns + " FROM transactions" + where.text() +
                               " ORDER BY date DESC, rowid DESC",
                           std::move(where.params())};
  // The limit's value is appended after every filter's values, which matches its ? at the end of
  // the SQL.
  if (query.limit) {
    statement.sql += " LIMIT ?";
    statement.params.emplace_back(static_cast<std::int64_t>(*query.limit));
  }
  return statement;
}

}  // namespace

// This form never walks the dates, so it needs no session; selectTransactionsIn decides the form
// with two counting queries.
BoundStatement selectTransactions(const TransactionQuery& query) { return selectTransactions(query, false); }

BoundStatement selectTransactionsIn(SqlSession& session, const TransactionQuery& query) {
  return selectTransactions(query, walksDatesForAccount(session, query));
}

BoundStatement selectTransactionKeys(const TransactionQuery& query) {
  // Reads only the rowid and the YYYY-MM prefix of the stored date, which keyedRowMonth turns into
  // a month number.
  return selectTransactions(query, false, "rowid AS row_key, substr(date, 1, 7) AS row_month");
}

TransactionKeys readTransactionKeys(SqlSession& session, const BoundStatement& statement) {
  TransactionKeys listed;
  session.forEach(statement.sql, statement.params, [&](const SqlRow& row) {
    listed.keys.push_back(row.integer("row_key"));
    listed.months.push_back(keyedRowMonth(row.text("row_month")));
  });
  return listed;
}

std::vector<std::optional<Transaction>> readTransactionsByKeys(SqlSession& session,
                                                               const std::vector<std::int64_t>& keys) {
  // Places start empty and are filled as rows arrive, in any order. A key that appears twice is
  // mapped to its first place only, so its later places stay empty.
  std::vector<std::optional<Transaction>> rows(keys.size());
  if (keys.empty()) return rows;
  std::unordered_map<std::int64_t, std::size_t> places;
  for (std::size_t place = 0; place < keys.size(); ++place) places.emplace(keys[place], place);
  const auto& table = TransactionsTable::instance();
  session.forEach("SELECT rowid AS row_key, * FROM transactions WHERE rowid IN (" + placeholders(keys.size()) + ")",
                  std::vector<SqlValue>(keys.begin(), keys.end()), [&](const SqlRow& row) {
                    rows[places.at(row.integer("row_key"))] = mapTransaction(table.map(row));
                  });
  return rows;
}

std::vector<Transaction> readTransactions(SqlSession& session, const BoundStatement& statement) {
  const auto& table = TransactionsTable::instance();
  std::vector<Transaction> transactions;
  session.forEach(statement.sql, statement.params,
                  [&](const SqlRow& row) { transactions.push_back(mapTransaction(table.map(row))); });
  return transactions;
}

}  // namespace vandrelle
