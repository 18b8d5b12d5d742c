#include "platform/sql/sql_session.h"

#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <thread>

#include "platform/sql/sql_connection.h"
#include "platform/sql/sql_error.h"

namespace vandrelle {

SqlSession::~SqlSession() {
  for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
}

void SqlSession::fail() const { throw SqlError(sqlite3_extended_errcode(db_), sqlite3_errmsg(db_)); }

// One use of a statement. Whatever happens, the statement is left reset and
// without bindings (they point at the caller's values, bound without a copy).
// A statement that is already stepping (the same SQL run again from inside a
// forEach callback) is not disturbed: this use gets a one-off copy instead.
class SqlSession::StatementUse {
 public:
  StatementUse(SqlSession& session, std::string_view sql) {
    statement_ = session.statementFor(sql);
    if (sqlite3_stmt_busy(statement_)) {
      statement_ = session.compile(sql);
      owned_ = true;
    }
  }
  ~StatementUse() {
    if (owned_) {
      sqlite3_finalize(statement_);
    } else {
      sqlite3_reset(statement_);
      sqlite3_clear_bindings(statement_);
    }
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;
  sqlite3_stmt* get() const { return statement_; }

 private:
  sqlite3_stmt* statement_ = nullptr;
  bool owned_ = false;
};

sqlite3_stmt* SqlSession::compile(std::string_view sql) const {
  sqlite3_stmt* statement = nullptr;
  const char* tail = nullptr;
  if (sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement,
                         &tail) != SQLITE_OK) {
    fail();
  }
  if (!statement) throw SqlError(SQLITE_MISUSE, "No SQL statement in \"" + std::string(sql) + "\"");
  // Text after the first statement would otherwise be ignored without a word.
  const std::string_view rest(tail, static_cast<std::size_t>(sql.data() + sql.size() - tail));
  if (rest.find_first_not_of(" \t\r\n;") != std::string_view::npos) {
    sqlite3_finalize(statement);
    throw SqlError(SQLITE_MISUSE, "More than one SQL statement in \"" + std::string(sql) + "\"");
  }
  return statement;
}

sqlite3_stmt* SqlSession::statementFor(std::string_view sql) {
  if (auto found = statements_.find(sql); found != statements_.end()) return found->second;
  sqlite3_stmt* statement = compile(sql);
  statements_.emplace(std::string(sql), statement);
  return statement;
}

void SqlSession::bind(sqlite3_stmt* statement, std::string_view sql, const std::vector<SqlValue>& params) const {
  const auto expected = static_cast<std::size_t>(sqlite3_bind_parameter_count(statement));
  if (params.size() != expected) {
    throw SqlError(SQLITE_RANGE, "\"" + std::string(sql) + "\" takes " + std::to_string(expected) +
                                     " values, not " + std::to_string(params.size()));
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
      rc = sqlite3_bind_text64(statement, index, text->data(), text->size(), SQLITE_STATIC, SQLITE_UTF8);
    } else {
      rc = sqlite3_bind_null(statement, index);
    }
    if (rc != SQLITE_OK) fail();
  }
}

namespace {

std::shared_ptr<const std::vector<std::string>> columnNames(sqlite3_stmt* statement) {
  auto names = std::make_shared<std::vector<std::string>>();
  const int count = sqlite3_column_count(statement);
  names->reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) names->emplace_back(sqlite3_column_name(statement, i));
  return names;
}

bool anotherStatementSteps(sqlite3* db, sqlite3_stmt* self) {
  for (sqlite3_stmt* other = sqlite3_next_stmt(db, nullptr); other; other = sqlite3_next_stmt(db, other))
    if (other != self && sqlite3_stmt_busy(other)) return true;
  return false;
}

bool isCommitStatement(sqlite3_stmt* statement) { return std::string_view(sqlite3_sql(statement)) == "COMMIT"; }

}  // namespace

bool SqlSession::mayStepAgainAfterBusy(int rc, sqlite3_stmt* statement,
                                       std::optional<std::chrono::steady_clock::time_point>& busySince,
                                       int& retries) {
  if ((rc & 0xff) != SQLITE_BUSY) return false;
  // Nothing has taken effect either in a read scope that holds no lock yet:
  // its first read waits for the shared lock like a statement of its own.
  if (!sqlite3_get_autocommit(db_) && !isCommitStatement(statement) &&
      sqlite3_txn_state(db_, nullptr) != SQLITE_TXN_NONE)
    return false;
  if (anotherStatementSteps(db_, statement)) return false;
  const auto now = std::chrono::steady_clock::now();
  if (!busySince) busySince = now;
  if (now - *busySince >= connection_.options_.lockWaitLimit) return false;
  // The busy handler has waited already, unless SQLite gave up at once.
  const auto pause = std::chrono::milliseconds(10) * (1 << std::min(retries, 7));
  ++retries;
  std::this_thread::sleep_for(pause);
  return true;
}

template <class OnRow>
void SqlSession::stepRows(sqlite3_stmt* statement, OnRow&& onRow) {
  bool delivered = false;
  std::optional<std::chrono::steady_clock::time_point> busySince;
  int retries = 0;
  for (;;) {
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) return;
    if (rc != SQLITE_ROW) {
      if (delivered || !mayStepAgainAfterBusy(rc, statement, busySince, retries)) fail();
      sqlite3_reset(statement);
      continue;
    }
    delivered = true;
    onRow(statement);
  }
}

template <class OnRow>
void SqlSession::step(sqlite3_stmt* statement, OnRow&& onRow) {
  std::shared_ptr<const std::vector<std::string>> names;
  stepRows(statement, [&](sqlite3_stmt* stepped) {
    if (!names) names = columnNames(stepped);
    const int count = sqlite3_column_count(stepped);
    std::vector<SqlValue> values;
    values.reserve(static_cast<std::size_t>(count));
    const SqlRowView view(stepped);
    for (int i = 0; i < count; ++i) values.push_back(view.value(i));
    onRow(SqlRow(names, std::move(values)));
  });
}

int SqlSession::execute(std::string_view sql, const std::vector<SqlValue>& params) {
  StatementUse use(*this, sql);
  bind(use.get(), sql, params);
  step(use.get(), [](SqlRow&&) {});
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
  StatementUse use(*this, sql);
  bind(use.get(), sql, params);
  step(use.get(), [&](SqlRow&& row) { rows.push_back(std::move(row)); });
  return rows;
}

std::optional<SqlRow> SqlSession::queryOne(std::string_view sql, const std::vector<SqlValue>& params) {
  auto rows = query(sql, params);
  if (rows.empty()) return std::nullopt;
  return std::move(rows.front());
}

void SqlSession::forEach(std::string_view sql, const std::vector<SqlValue>& params,
                         const std::function<void(SqlRow&)>& onRow) {
  StatementUse use(*this, sql);
  bind(use.get(), sql, params);
  step(use.get(), [&](SqlRow&& row) { onRow(row); });
}

void SqlSession::forEachView(std::string_view sql, const std::vector<SqlValue>& params,
                             const std::function<void(const SqlRowView&)>& onRow) {
  StatementUse use(*this, sql);
  bind(use.get(), sql, params);
  stepRows(use.get(), [&](sqlite3_stmt* stepped) { onRow(SqlRowView(stepped)); });
}

std::int64_t SqlSession::lastInsertRowId() const { return sqlite3_last_insert_rowid(db_); }

void SqlSession::markChanged(std::string_view table) { connection_.markChanged(std::string(table)); }

SqlSession::TransactionScope::TransactionScope(SqlSession& session, Kind kind)
    : session_(session), outermost_(session.depth_ == 0) {
  // IMMEDIATE takes the write lock at once, waiting out the busy time-out: a
  // scope that reads and then writes could otherwise meet another
  // connection's writer half-way and fail without waiting (SQLite gives
  // up at once rather than risk a deadlock). A read scope takes its shared
  // lock with its first read and keeps it to the end.
  if (outermost_) session_.execute(kind == Kind::write ? "BEGIN IMMEDIATE" : "BEGIN DEFERRED");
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
