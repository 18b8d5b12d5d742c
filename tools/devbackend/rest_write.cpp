/*
 * Turns an insert request into a RestWrite and runs it as one statement over many rows.
 * parseRestWrite first refuses anonymous callers and a wrong on_conflict, then parses the body and
 * derives the sent columns from the first row. It then converts each row into store parameters in
 * that column order, moving values out of the parsed JSON. runRestWrite builds an INSERT with one
 * placeholder per column, plus an ON CONFLICT clause chosen from the Prefer header, and answers a
 * store constraint error as 409 23505.
 */
#include "tools/devbackend/rest_write.h"

#include <algorithm>
#include <set>

#include "platform/backend/json_object_keys.h"
#include "platform/backend/json_reader.h"
#include "tools/devbackend/api_failure.h"
#include "tools/devbackend/rest_value.h"

namespace vandrelle::devbackend {
namespace {

std::string rowSecurityMessage(const TableSchema& table) {
  return "new row violates row-level security policy for table \"" + table.name + "\"";
}

// A single object is wrapped into a one-row array so that later steps only see lists. An empty
// array passes through and means there is nothing to store.
nlohmann::json parsedBody(const std::string& body) {
  nlohmann::json parsed;
  try {
    parsed = readJsonText(body);
  } catch (const JsonTextError& error) {
    throw ApiFailure::rest(400, "PGRST102", std::string("Empty or invalid json: ") + error.what());
  }
  if (!(parsed.is_object() || parsed.is_array())) throw ApiFailure::rest(400, "PGRST102", "Empty or invalid json");
  if (parsed.is_object()) {
    auto rows = nlohmann::json::array();
    rows.push_back(std::move(parsed));  // an initializer list would copy the row
    return rows;
  }
  for (const auto& row : parsed)
    if (!row.is_object()) throw ApiFailure::rest(400, "PGRST102", "Every row must be a JSON object");
  return parsed;
}

std::set<std::string> keysOf(const nlohmann::json& row) {
  std::set<std::string> keys;
  for (const auto& [key, value] : row.items()) keys.insert(key);
  return keys;
}

// The columns the rows send, in the table's order; `user_id` always, since
// a row without it is the caller's.
std::vector<const TableColumn*> sentColumns(const TableSchema& table, const nlohmann::json& rows) {
  // Every row is compared with the first one, so a body of {"id":"a"} and then
  // {"id":"b","name":"x"} is refused.
  for (const auto& row : rows)
    if (!haveSameKeys(row, rows.front())) throw ApiFailure::rest(400, "PGRST102", "All object keys must match");
  // With no rows, the only column is user_id.
  auto keys = rows.empty() ? std::set<std::string>{} : keysOf(rows.front());
  for (const auto& key : keys)
    if (!table.column(key))
      throw ApiFailure::rest(400, "PGRST204",
                             "Could not find the '" + key + "' column of '" + table.name + "' in the schema cache");
  // user_id is always a column, so every row gets the caller's id even when the row does not send
  // it.
  keys.insert("user_id");
  std::vector<const TableColumn*> columns;
  // Walking the table's columns gives table order. For example, a row with keys name, id and
  // user_id on accounts yields user_id, id, name.
  for (const auto& column : table.columns)
    if (keys.contains(column.name)) columns.push_back(&column);
  return columns;
}

// Moves the row's values out: a sync payload is tens of megabytes.
DevStore::Params rowParams(const TableSchema& table, const std::vector<const TableColumn*>& columns,
                           nlohmann::json& row, const std::string& ownerId) {
  DevStore::Params params;
  for (const auto* column : columns) {
    const auto found = row.find(column->name);
    // An absent column reads as null. A present value is moved out, which leaves the row's member
    // moved-from.
    nlohmann::json sent = found == row.end() ? nlohmann::json() : std::move(*found);
    if (column->name == "user_id") {
      // A sent user_id that is neither null nor the caller's id, including a non-string one, is
      // refused with 403.
      if (!sent.is_null() && sent != ownerId) throw ApiFailure::rest(403, "42501", rowSecurityMessage(table));
      params.push_back(ownerId);
      continue;
    }
    auto stored = storedValue(table, *column, std::move(sent));
    // Only key columns refuse null, so {"id": null} on accounts fails with 23502.
    if (stored.is_null() && std::find(table.key.begin(), table.key.end(), column->name) != table.key.end())
      throw ApiFailure::rest(400, "23502", "null value in column \"" + column->name + "\" of relation \"" +
                                               table.name + "\" violates not-null constraint");
    params.push_back(std::move(stored));
  }
  return params;
}

// Catches a key column that no row sends at all. user_id is always among the columns, so only a
// key such as id can be missing.
void requireKeyColumns(const TableSchema& table, const std::vector<const TableColumn*>& columns) {
  for (const auto& key : table.key)
    if (std::none_of(columns.begin(), columns.end(), [&](const TableColumn* c) { return c->name == key; }))
      throw ApiFailure::rest(400, "23502", "null value in column \"" + key + "\" of relation \"" + table.name +
                                               "\" violates not-null constraint");
}

void requireConflictTarget(const TableSchema& table, const httplib::Request& request) {
  if (!request.has_param("on_conflict")) return;
  std::set<std::string> target;
  std::string list = request.get_param_value("on_conflict");
  // Splits on every comma and keeps empty pieces without trimming. "user_id,id" yields "user_id"
  // and "id", while "user_id, id" yields " id" and fails. An empty value yields "" and fails.
  for (std::size_t start = 0; start <= list.size();) {
    const auto comma = std::min(list.find(',', start), list.size());
    target.insert(list.substr(start, comma - start));
    start = comma + 1;
  }
  // The pieces are compared as a set, so "id,user_id" and "user_id,id,id" both match the key
  // (user_id, id).
  if (target != std::set<std::string>(table.key.begin(), table.key.end()))
    throw ApiFailure::rest(400, "42P10",
                           "there is no unique or exclusion constraint matching the ON CONFLICT target");
}

RestWrite::Resolution resolutionOf(const httplib::Request& request) {
  const auto prefer = request.get_header_value("Prefer");
  // Merge is checked first, so a header that names both resolutions merges.
  if (prefer.find("resolution=merge-duplicates") != std::string::npos) return RestWrite::Resolution::mergeDuplicates;
  if (prefer.find("resolution=ignore-duplicates") != std::string::npos)
    return RestWrite::Resolution::ignoreDuplicates;
  return RestWrite::Resolution::none;
}

// With merge, every sent non-key column is set from the excluded row. For accounts sending name,
// the clause is " ON CONFLICT (user_id, id) DO UPDATE SET name = excluded.name". When only key
// columns are sent there is nothing to update, so the clause falls back to DO NOTHING.
std::string conflictClause(const TableSchema& table, const RestWrite& write) {
  if (write.resolution == RestWrite::Resolution::none) return "";
  std::string key;
  for (const auto& column : table.key) key += (key.empty() ? "" : ", ") + column;
  std::string updates;
  if (write.resolution == RestWrite::Resolution::mergeDuplicates)
    for (const auto* column : write.columns)
      if (std::find(table.key.begin(), table.key.end(), column->name) == table.key.end())
        updates += (updates.empty() ? "" : ", ") + column->name + " = excluded." + column->name;
  return " ON CONFLICT (" + key + ") DO " + (updates.empty() ? "NOTHING" : "UPDATE SET " + updates);
}

}  // namespace

RestWrite parseRestWrite(const TableSchema& table, const httplib::Request& request, const std::string& body,
                         const TableCaller& caller) {
  // The anonymous check comes before the body is parsed, so the anon key gets 401 whatever it
  // sends.
  if (caller.isAnonymous()) throw ApiFailure::rest(401, "42501", rowSecurityMessage(table));
  requireConflictTarget(table, request);
  auto rows = parsedBody(body);
  RestWrite write{.columns = sentColumns(table, rows), .rows = {}, .resolution = resolutionOf(request)};
  // An empty list returns with no rows and skips the key check; runRestWrite then stores nothing.
  if (rows.empty()) return write;
  requireKeyColumns(table, write.columns);
  write.rows.reserve(rows.size());
  // Every row is converted before anything reaches the store, so a bad row anywhere stores no row.
  for (auto& row : rows) write.rows.push_back(rowParams(table, write.columns, row, caller.userId));
  return write;
}

void runRestWrite(DevStore& store, const TableSchema& table, const RestWrite& write) {
  if (write.rows.empty()) return;
  std::string names;
  std::string marks;
  for (const auto* column : write.columns) {
    names += (names.empty() ? "" : ", ") + column->name;
    marks += marks.empty() ? "?" : ", ?";
  }
  // Table and column names come from the schema entries, and values enter only through the
  // placeholders.
  const auto sql = "INSERT INTO " + table.name + " (" + names + ") VALUES (" + marks + ")" + conflictClause(table, write);
  try {
    store.executeMany(sql, write.rows);
  } catch (const StoreConstraintError&) {
    throw ApiFailure::rest(409, "23505", "duplicate key value violates unique constraint \"" + table.name + "_pkey\"");
  }
}

}  // namespace vandrelle::devbackend
