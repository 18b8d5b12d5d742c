/*
 * Builds REST API paths. TableQuery stores its select list, eq filters, order terms, offset and
 * limit as encoded pieces. target() joins them in that fixed order after the table path, the first
 * with "?" and the rest with "&". The upsert target reuses the table path and the list encoding.
 */
#include "platform/backend/table_query.h"

#include <algorithm>
#include <stdexcept>

#include "platform/http/http_client.h"

namespace vandrelle {
namespace {

std::string encodedList(const std::vector<std::string>& names) {
  std::string list;
  // "*" stays bare so the API reads it as all columns; other names are percent-encoded and joined
  // by commas, e.g. {"id", "*"} gives "id,*".
  for (const auto& name : names) list += (list.empty() ? "" : ",") + (name == "*" ? name : percentEncode(name));
  return list;
}

void requireCount(const char* name, std::int64_t rows) {
  // Zero passes: limit(0) asks for no rows.
  if (rows < 0) throw std::invalid_argument(std::string("A table read's ") + name + " cannot be negative");
}

}  // namespace

TableQuery& TableQuery::select(std::vector<std::string> columns) {
  columns_ = std::move(columns);
  return *this;
}

TableQuery& TableQuery::eq(const std::string& column, const std::string& value) {
  // Column and value are encoded here, so target() adds filters unchanged.
  filters_.push_back(percentEncode(column) + "=eq." + percentEncode(value));
  return *this;
}

TableQuery& TableQuery::order(const std::string& column, bool ascending) {
  order_.push_back(percentEncode(column) + (ascending ? ".asc" : ".desc"));
  return *this;
}

TableQuery& TableQuery::offset(std::int64_t rows) {
  requireCount("offset", rows);
  offset_ = rows;
  return *this;
}

TableQuery& TableQuery::limit(std::int64_t rows) {
  requireCount("limit", rows);
  limit_ = rows;
  return *this;
}

bool TableQuery::reads(const std::string& column) const {
  // A query without a select reads every column, so it counts as reading any column.
  return columns_.empty() || std::any_of(columns_.begin(), columns_.end(),
                                         [&](const std::string& c) { return c == "*" || c == column; });
}

std::string TableQuery::target() const {
  std::vector<std::string> parts;
  if (!columns_.empty()) parts.push_back("select=" + encodedList(columns_));
  parts.insert(parts.end(), filters_.begin(), filters_.end());
  if (!order_.empty()) {
    std::string terms;
    for (const auto& term : order_) terms += (terms.empty() ? "" : ",") + term;
    parts.push_back("order=" + terms);
  }
  // An offset of 0 is still written, because the optional is set: offset(0).limit(500) adds
  // "offset=0&limit=500".
  if (offset_) parts.push_back("offset=" + std::to_string(*offset_));
  if (limit_) parts.push_back("limit=" + std::to_string(*limit_));
  std::string target = tablePath(table_);
  // With no select and one filter this gives "/rest/v1/t?user_id=eq.x".
  for (std::size_t i = 0; i < parts.size(); ++i) target += (i == 0 ? "?" : "&") + parts[i];
  return target;
}

std::string tablePath(const std::string& table) { return "/rest/v1/" + percentEncode(table); }

std::string upsertTarget(const std::string& table, const std::vector<std::string>& conflictColumns) {
  // An empty list of conflict columns gives "?on_conflict=" with nothing after it.
  return tablePath(table) + "?on_conflict=" + encodedList(conflictColumns);
}

}  // namespace vandrelle
