#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct sqlite3;

namespace vandrelle::testkit {

// A database file opened with the bare SQLite C API, beside the store's own
// connection: builds fixture files and inspects what the store left.
class SqliteFile {
 public:
  explicit SqliteFile(const std::filesystem::path& path);
  ~SqliteFile();
  SqliteFile(const SqliteFile&) = delete;
  SqliteFile& operator=(const SqliteFile&) = delete;

  // Runs statements; fails the test with SQLite's message on error.
  void exec(const std::string& sql);
  // The first column of every result row as text ("NULL" for NULL).
  std::vector<std::string> column(const std::string& sql);
  std::string text(const std::string& sql);  // the first value
  std::int64_t userVersion();
  // Names of the tables and of the explicit indexes (SQLite's own left out).
  std::vector<std::string> tables();
  std::vector<std::string> indexes();
  std::vector<std::string> columnNames(const std::string& table);
  // Type, name and SQL of every schema object, for before/after comparisons.
  std::vector<std::string> schemaDump();

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace vandrelle::testkit
