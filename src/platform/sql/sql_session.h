#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/sql/sql_row.h"
#include "platform/sql/sql_row_view.h"
#include "platform/sql/sql_value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace vandrelle {

class SqlConnection;

// The worker-side face of a connection, handed to every job. All SQL runs
// through it: prepared statements (cached by text), bound values, and the
// transaction scope. Valid only inside the job that received it.
//
// Threads: SQL worker only.
class SqlSession {
 public:
  SqlSession(const SqlSession&) = delete;
  SqlSession(SqlSession&&) = delete;
  ~SqlSession();
  SqlSession& operator=(const SqlSession&) = delete;

  // A statement that meets another connection's lock after the busy time-out
  // (or at once, where SQLite will not wait for fear of a deadlock) is
  // stepped again from its start, pausing a little longer each time, while
  // nothing of it has taken effect: no row was delivered yet, and either no
  // transaction is open (its own implicit one was rolled back; BEGIN
  // IMMEDIATE included), or it is a scope's COMMIT (which stays open when the
  // lock is busy), or the open scope holds no lock yet (a read scope before
  // its first read). Not while another statement of the session is still
  // stepping, whose snapshot would keep it failing. It gives up with the
  // lock error once the connection's lock wait limit has passed.
  //
  // Runs one statement with bound values; returns the number of changed rows.
  // Every statement takes exactly one value per parameter; text holding more
  // than one statement is refused (executeScript runs several).
  int execute(std::string_view sql, const std::vector<SqlValue>& params = {});
  // Runs several statements separated by ";" without parameters.
  void executeScript(std::string_view sql);
  std::vector<SqlRow> query(std::string_view sql, const std::vector<SqlValue>& params = {});
  // The first row, or nullopt when there is none.
  std::optional<SqlRow> queryOne(std::string_view sql, const std::vector<SqlValue>& params = {});
  // Streams rows to `onRow` without collecting them (for large results). The
  // row is the callback's to take apart (move its texts out).
  void forEach(std::string_view sql, const std::vector<SqlValue>& params, const std::function<void(SqlRow&)>& onRow);
  // Streams rows as views of the stepping statement, copying no value: for
  // reads of many rows that need each value only while the row is current.
  void forEachView(std::string_view sql, const std::vector<SqlValue>& params,
                   const std::function<void(const SqlRowView&)>& onRow);
  std::int64_t lastInsertRowId() const;

  // Marks a table as changed by this job, for changes the update hook misses
  // (a DELETE without WHERE, a DROP TABLE).
  void markChanged(std::string_view table);

  // Runs `body` inside one transaction. A call inside an open scope joins it;
  // the outermost scope commits when `body` returns and rolls back every
  // statement of the scope, nested ones included, when anything throws. The
  // scope is one transaction, not savepoints: an exception caught inside the
  // outer body undoes nothing by itself. The outermost scope takes the
  // database's write lock when it begins (BEGIN IMMEDIATE), waiting for
  // another connection's writer within the busy time-out.
  template <class F>
  auto transaction(F&& body) -> decltype(body()) {
    TransactionScope scope(*this);
    return committedAfter(scope, body);
  }

  // Runs `body`, which only reads, inside one read transaction: every read
  // sees the store as its first read found it, and another connection's
  // write commits only once the scope ends (the shared lock of the rollback
  // journal is held throughout), so reads of several tables are never torn
  // by another window's or process's write. A call inside an open scope
  // joins it. A write inside would meet another connection's writer without
  // waiting: use transaction() for that.
  template <class F>
  auto readTransaction(F&& body) -> decltype(body()) {
    TransactionScope scope(*this, TransactionScope::Kind::read);
    return committedAfter(scope, body);
  }

  bool inTransaction() const { return depth_ > 0; }
  sqlite3* handle() const { return db_; }

 private:
  friend class SqlConnection;
  class TransactionScope {
   public:
    enum class Kind { write, read };
    explicit TransactionScope(SqlSession& session, Kind kind = Kind::write);
    ~TransactionScope();
    void commit();
    TransactionScope(const TransactionScope&) = delete;
    TransactionScope& operator=(const TransactionScope&) = delete;

   private:
    SqlSession& session_;
    bool outermost_;
    bool committed_ = false;
  };

  SqlSession(SqlConnection& connection, sqlite3* db) : connection_(connection), db_(db) {}

  // Runs `body` and commits `scope` once it returns (a throw rolls back).
  template <class F>
  static auto committedAfter(TransactionScope& scope, F& body) -> decltype(body()) {
    if constexpr (std::is_void_v<decltype(body())>) {
      body();
      scope.commit();
    } else {
      auto result = body();
      scope.commit();
      return result;
    }
  }

  class StatementUse;
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };

  // The cached statement for `sql`, prepared on first use.
  sqlite3_stmt* statementFor(std::string_view sql);
  sqlite3_stmt* compile(std::string_view sql) const;
  void bind(sqlite3_stmt* statement, std::string_view sql, const std::vector<SqlValue>& params) const;
  // Steps to the end, handing `onRow` the statement at each row.
  template <class OnRow>
  void stepRows(sqlite3_stmt* statement, OnRow&& onRow);
  template <class OnRow>
  void step(sqlite3_stmt* statement, OnRow&& onRow);
  [[noreturn]] void fail() const;
  // Whether a statement that failed with `rc` before giving any row may be
  // stepped again now; pauses first. `busySince` is set at the first busy.
  bool mayStepAgainAfterBusy(int rc, sqlite3_stmt* statement,
                             std::optional<std::chrono::steady_clock::time_point>& busySince, int& retries);

  SqlConnection& connection_;
  sqlite3* db_;
  int depth_ = 0;
  std::unordered_map<std::string, sqlite3_stmt*, TextHash, std::equal_to<>> statements_;
};

}  // namespace vandrelle
