#include "platform/sql/sql_session.h"

#include <sqlite3.h>

#include <string>

#include "platform/sql/sql_connection.h"
#include "platform/sql/sql_error.h"

namespace vandrelle {

SqlSession::~SqlSession() {
  for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
}

void SqlSession::fail(std::string_view sql) const {
  (void)sql;
  throw SqlError(sqlite3_extended_errcode(db_), sqlite3_errmsg(db_));
}

sqlite3_stmt* SqlSession::prepare(std::string_view sql, const std::vector<SqlValue>& params) {
  auto found = statements_.find(std::string(sql));
  sqlite3_stmt* statement = nullptr;
  if (found != statements_.end()) {
    statement = found->second;
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  } else {
    if (sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                           &statement, nullptr) != SQLITE_OK) {
      fail(sql);
    }
    statements_.emplace(std::string(sql), statement);
  }
  for (std::size_t i = 0; i < params.size(); ++i) {
    const int index = static_cast<int>(i) + 1;
    int rc = SQLITE_OK;
    const auto& value = params[i];
    if (auto integer = std::get_if<std::int64_t>(&value)) {
      rc = sqlite3_bind_int64(statement, index, *integer);
    } else if (auto real = std::get_if<double>(&value)) {
      rc = sqlite3_bind_double(statement, index, *real);
    } else if (auto text = std::get_if<std::string>(&value)) {
      rc = sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()),
                             SQLITE_TRANSIENT);
    } else {
      rc = sqlite3_bind_null(statement, index);
    }
    if (rc != SQLITE_OK) fail(sql);
  }
  return statement;
}

namespace {

SqlValue columnValue(sqlite3_stmt* statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
      return static_cast<std::int64_t>(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT:
      return sqlite3_column_double(statement, column);
    case SQLITE_NULL:
      return nullptr;
    default: {
      auto text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
      return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
    }
  }
}

std::shared_ptr<const std::vector<std::string>> columnNames(sqlite3_stmt* statement) {
  auto names = std::make_shared<std::vector<std::string>>();
  const int count = sqlite3_column_count(statement);
  names->reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) names->emplace_back(sqlite3_column_name(statement, i));
  return names;
}

}  // namespace

template <class OnRow>
void SqlSession::step(sqlite3_stmt* statement, std::string_view sql, OnRow&& onRow) {
  std::shared_ptr<const std::vector<std::string>> names;
  for (;;) {
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) {
      sqlite3_reset(statement);
      fail(sql);
    }
    if (!names) names = columnNames(statement);
    const int count = sqlite3_column_count(statement);
    std::vector<SqlValue> values;
    values.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) values.push_back(columnValue(statement, i));
    onRow(SqlRow(names, std::move(values)));
  }
  sqlite3_reset(statement);
}

int SqlSession::execute(std::string_view sql, const std::vector<SqlValue>& params) {
  auto statement = prepare(sql, params);
  step(statement, sql, [](SqlRow&&) {});
  return sqlite3_changes(db_);
}

void SqlSession::executeScript(std::string_view sql) {
  std::string script(sql);
  char* message = nullptr;
  if (sqlite3_exec(db_, script.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    std::string text = message ? message : sqlite3_errmsg(db_);
    sqlite3_free(message);
    throw SqlError(sqlite3_extended_errcode(db_), text);
  }
}

std::vector<SqlRow> SqlSession::query(std::string_view sql, const std::vector<SqlValue>& params) {
  std::vector<SqlRow> rows;
  auto statement = prepare(sql, params);
  step(statement, sql, [&](SqlRow&& row) { rows.push_back(std::move(row)); });
  return rows;
}

std::optional<SqlRow> SqlSession::queryOne(std::string_view sql, const std::vector<SqlValue>& params) {
  auto rows = query(sql, params);
  if (rows.empty()) return std::nullopt;
  return std::move(rows.front());
}

void SqlSession::forEach(std::string_view sql, const std::vector<SqlValue>& params,
                         const std::function<void(const SqlRow&)>& onRow) {
  auto statement = prepare(sql, params);
  step(statement, sql, [&](SqlRow&& row) { onRow(row); });
}

std::int64_t SqlSession::lastInsertRowId() const { return sqlite3_last_insert_rowid(db_); }

void SqlSession::markChanged(std::string_view table) { connection_.markChanged(std::string(table)); }

SqlSession::TransactionScope::TransactionScope(SqlSession& session)
    : session_(session), outermost_(session.depth_ == 0) {
  if (outermost_) session_.execute("BEGIN");
  ++session_.depth_;
}

void SqlSession::TransactionScope::commit() {
  if (committed_) return;
  // A failed COMMIT throws before the scope counts as committed, so the
  // destructor still rolls back.
  if (outermost_) session_.execute("COMMIT");
  committed_ = true;
  --session_.depth_;
}

SqlSession::TransactionScope::~TransactionScope() {
  if (committed_) return;
  --session_.depth_;
  // A nested scope that did not commit is unwinding with an exception that the
  // outermost scope will see; only the outermost rolls back.
  if (outermost_ && !sqlite3_get_autocommit(session_.db_)) {
    sqlite3_exec(session_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
}

}  // namespace vandrelle
