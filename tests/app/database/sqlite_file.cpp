/*
 * Implements the test helper that reaches a database file through the SQLite C API directly. The
 * constructor opens the handle held in db_ and the destructor closes it. Every query goes through
 * column, which prepares a statement, collects the first column of each row as text and finalizes
 * it; the other readers are fixed queries built on column. Errors become non-fatal gtest failures,
 * except in the constructor, which throws.
 */
#include "tests/app/database/sqlite_file.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <stdexcept>

namespace vandrelle::testkit {

SqliteFile::SqliteFile(const std::filesystem::path& path) {
  // SQLite may set a handle even when opening fails, which is why the error message is read from
  // db_.
  if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK)
    throw std::runtime_error("Cannot open " + path.string() + ": " + sqlite3_errmsg(db_));
}

SqliteFile::~SqliteFile() { sqlite3_close(db_); }

void SqliteFile::exec(const std::string& sql) {
  char* message = nullptr;
  // sqlite3_exec runs every semicolon-separated statement in sql, with no row callback.
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    ADD_FAILURE() << "SQL failed: " << (message ? message : "") << "\n" << sql;
    sqlite3_free(message);
  }
}

std::vector<std::string> SqliteFile::column(const std::string& sql) {
  std::vector<std::string> values;
  sqlite3_stmt* statement = nullptr;
  // A length of -1 reads sql up to its terminating null; only the first statement is prepared.
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << "SQL failed: " << sqlite3_errmsg(db_) << "\n" << sql;
    return values;
  }
  // The loop ends on SQLITE_DONE or any error, and a step error is not reported, so the rows read
  // so far are returned.
  while (sqlite3_step(statement) == SQLITE_ROW) {
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    // A real NULL and the text 'NULL' read the same.
    values.emplace_back(text ? text : "NULL");
  }
  sqlite3_finalize(statement);
  return values;
}

std::string SqliteFile::text(const std::string& sql) {
  auto values = column(sql);
  // Returns an empty string when the query gave no rows.
  return values.empty() ? std::string() : values.front();
}

std::int64_t SqliteFile::userVersion() { return std::stoll(text("PRAGMA user_version")); }

std::vector<std::string> SqliteFile::tables() {
  return column("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
}

std::vector<std::string> SqliteFile::indexes() {
  return column("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY name");
}

std::vector<std::string> SqliteFile::columnNames(const std::string& table) {
  return column("SELECT name FROM pragma_table_info('" + table + "')");
}

std::vector<std::string> SqliteFile::schemaDump() {
  return column("SELECT type || ' ' || name || ' ' || IFNULL(sql, '') FROM sqlite_master ORDER BY name");
}

}  // namespace vandrelle::testkit
