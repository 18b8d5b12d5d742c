#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vandrelle {

// A read of one backend table, built up call by call and written as the
// REST API's query: `select`, then the `eq` filters in the order given, then
// `order`, `offset` and `limit`. Table and column names are the caller's
// constants; every filter value is percent-encoded.
//
//   TableQuery("accounts").select({"*"}).eq("user_id", uid).order("id").offset(0).limit(500)
//   -> /rest/v1/accounts?select=*&user_id=eq.<uid>&order=id.asc&offset=0&limit=500
//
// Threads: a value; any thread.
class TableQuery {
 public:
  explicit TableQuery(std::string table) : table_(std::move(table)) {}

  // The columns to read; "*" for all. Without a select the API reads all.
  TableQuery& select(std::vector<std::string> columns);
  TableQuery& eq(const std::string& column, const std::string& value);
  TableQuery& order(const std::string& column, bool ascending = true);
  TableQuery& offset(std::int64_t rows);
  TableQuery& limit(std::int64_t rows);

  const std::string& table() const { return table_; }
  const std::optional<std::int64_t>& rowLimit() const { return limit_; }
  // Whether the read asks for `column`, named or through "*" (or no select).
  bool reads(const std::string& column) const;
  // Path and query of the GET request.
  std::string target() const;

 private:
  std::string table_;
  std::vector<std::string> columns_;
  std::vector<std::string> filters_;  // "<column>=eq.<encoded value>"
  std::vector<std::string> order_;    // "<column>.asc" or "<column>.desc"
  std::optional<std::int64_t> offset_;
  std::optional<std::int64_t> limit_;
};

// The path of a table, "/rest/v1/<table>".
std::string tablePath(const std::string& table);

// Path and query of an upsert into `table` whose conflicts resolve on
// `conflictColumns`: "/rest/v1/<table>?on_conflict=user_id,id".
std::string upsertTarget(const std::string& table, const std::vector<std::string>& conflictColumns);

}  // namespace vandrelle
