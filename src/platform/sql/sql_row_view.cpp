/*
 * Reads the current row of a stepping SQLite statement column by column, asking each column's
 * stored type before its value. Readers can thus take the fast typed paths and fall back to value
 * for a SqlValue copy. Each method queries the statement again; the view caches nothing.
 */
#include "platform/sql/sql_row_view.h"

#include <sqlite3.h>

#include <cstdint>
#include <string>

namespace vandrelle {
namespace {

// Blobs count as text, so their bytes come out through storedText and value as a string.
bool isStoredText(int type) { return type == SQLITE_TEXT || type == SQLITE_BLOB; }

}  // namespace

int SqlRowView::size() const { return sqlite3_column_count(statement_); }

bool SqlRowView::isNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

std::optional<std::int64_t> SqlRowView::storedInteger(int column) const {
  if (sqlite3_column_type(statement_, column) != SQLITE_INTEGER) return std::nullopt;
  return static_cast<std::int64_t>(sqlite3_column_int64(statement_, column));
}

bool SqlRowView::isStoredTextOnly(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_TEXT; }

std::optional<std::string_view> SqlRowView::storedText(int column) const {
  if (!isStoredText(sqlite3_column_type(statement_, column))) return std::nullopt;
  // Text first, then its length: asking in this order converts nothing twice.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  // An empty text or blob may come back as a null pointer; "" keeps the view valid with length 0.
  return std::string_view(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

std::optional<double> SqlRowView::storedNumber(int column) const {
  switch (sqlite3_column_type(statement_, column)) {
    case SQLITE_FLOAT: return sqlite3_column_double(statement_, column);
    // Integers past 2^53 round to the nearest real here.
    case SQLITE_INTEGER: return static_cast<double>(sqlite3_column_int64(statement_, column));
    default: return std::nullopt;
  }
}

SqlValue SqlRowView::value(int column) const {
  switch (sqlite3_column_type(statement_, column)) {
    case SQLITE_INTEGER: return static_cast<std::int64_t>(sqlite3_column_int64(statement_, column));
    case SQLITE_FLOAT: return sqlite3_column_double(statement_, column);
    case SQLITE_NULL: return nullptr;
    // Only text and blob reach this case, where storedText always has a value; the bytes are
    // copied into a string.
    default: return std::string(*storedText(column));
  }
}

}  // namespace vandrelle
