#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/sql/sql_commit_mark.h"

struct sqlite3;
struct sqlite3_stmt;

namespace vandrelle::devbackend {

// The current row of a running query, read in place; valid only while the
// row is being handed over.
class StoredRow {
 public:
  explicit StoredRow(sqlite3_stmt* statement) : statement_(statement) {}

  int columnCount() const;
  const char* columnName(int column) const;
  // The value as DevStore::query gives it: text, number or null.
  nlohmann::json value(int column) const;
  // A text value as SQLite holds it, without a copy; nullopt for another kind.
  std::optional<std::string_view> text(int column) const;

 private:
  std::string_view textOf(int column) const;

  sqlite3_stmt* statement_;
};

// A statement broke a constraint of the store (a duplicate key).
class StoreConstraintError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The local server's SQLite file: users, sessions, hashed refresh tokens,
// factors and challenges, PKCE flow states, the mailbox, the data tables.
// Values travel as JSON scalars (text, number, null); rows come back as JSON
// objects keyed by column name.
//
// Threads: any; `transaction` runs one body at a time under its mutex, and
// every statement runs inside one, so requests never interleave their writes.
class DevStore {
 public:
  // Opens or creates `file` and its tables; throws naming the file.
  explicit DevStore(const std::filesystem::path& file);
  ~DevStore();
  DevStore(const DevStore&) = delete;
  DevStore& operator=(const DevStore&) = delete;

  using Params = std::vector<nlohmann::json>;

  // Runs `body` inside one SQLite transaction, committed when it returns and
  // rolled back when it throws.
  template <class F>
  auto transaction(F body) -> decltype(body()) {
    std::lock_guard lock(mutex_);
    begin();
    try {
      if constexpr (std::is_void_v<decltype(body())>) {
        body();
        commit();
      } else {
        auto result = body();
        commit();
        return result;
      }
    } catch (...) {
      rollback();
      throw;
    }
  }

  // Inside `transaction` only.
  int execute(const std::string& sql, const Params& params = {});
  std::vector<nlohmann::json> query(const std::string& sql, const Params& params = {});
  // Hands each result row to `onRow` in place, for answers too large to copy
  // into JSON values first.
  void forEachRow(const std::string& sql, const Params& params, const std::function<void(const StoredRow&)>& onRow);
  // One statement, prepared once, run for each row of parameters.
  void executeMany(const std::string& sql, const std::vector<Params>& rows);
  // The first row, or a null JSON value when there is none.
  nlohmann::json queryOne(const std::string& sql, const Params& params = {});
  // How far the writes to the file have come; differs between two calls
  // when a row changed in between, through this store or another process.
  SqlCommitMark commitMark();

  // Every table name of the data the delete-account function removes.
  static const std::vector<std::string>& dataTables();
  // Empties every table (the reset hook).
  void clearAll();

 private:
  struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

  Statement prepare(const std::string& sql);
  // Drops tables of an older schema version that are made anew.
  std::string upgradeStatements();
  void begin();
  void commit();
  void rollback();

  std::mutex mutex_;
  sqlite3* db_ = nullptr;
};

}  // namespace vandrelle::devbackend
