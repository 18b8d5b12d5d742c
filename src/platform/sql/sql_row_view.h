#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/sql/sql_value.h"

struct sqlite3_stmt;

namespace vandrelle {

// The current row of a stepping statement, read in place: a stored text is
// handed over as a view of SQLite's own bytes, valid until the statement
// steps on; nothing is copied until `value` is asked for. The kinds are as
// stored, for readers that take the common kind fast and leave the rest to
// the rule of sql_row.h through `value`. Ask a column's kind before its
// text: SQLite may convert a blob to text in place once its text is read.
//
// Threads: SQL worker only, inside the callback that received it.
class SqlRowView {
 public:
  explicit SqlRowView(sqlite3_stmt* statement) : statement_(statement) {}

  int size() const;
  bool isNull(int column) const;
  // A stored integer; nullopt for every other kind (a real included).
  std::optional<std::int64_t> storedInteger(int column) const;
  // Whether the value is stored as text (not a blob).
  bool isStoredTextOnly(int column) const;
  // A stored text (or blob) as is; nullopt for every other kind.
  std::optional<std::string_view> storedText(int column) const;
  // A stored real or integer as a real; nullopt for every other kind.
  std::optional<double> storedNumber(int column) const;
  // The value as a SqlRow holds it.
  SqlValue value(int column) const;

 private:
  sqlite3_stmt* statement_;  // not owned
};

}  // namespace vandrelle
