#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sql/sql_value.h"

namespace vandrelle {

// The one reading of stored values, for SqlRow and the store's table mappers
// alike. SQLite hands a column's value over in the kind it was stored in,
// which need not be the kind its reader wants (a column without type
// affinity, an expression, a file written by another program). The rule keeps
// every value that reads back unchanged, follows SQLite's own conversions
// where they lose nothing, and refuses the rest instead of guessing:
//
//   stored \ read as | integer                 | real                | text
//   -----------------+-------------------------+---------------------+--------------------------
//   integer          | as is                   | the nearest real    | its decimal digits ("-3")
//   real             | truncated toward zero,  | as is               | the shortest text that
//                    | as SQLite's CAST does;  |                     | reads back as the same
//                    | error beyond 64 bits    |                     | real ("0.1", "1250")
//   text             | exactly one integer     | exactly one finite  | as is
//                    | ("-7"; no sign "+", no  | number ("1e3",      |
//                    | spaces), else error     | "-0.01"), else error|
//
// NULL is the caller's: these functions are not called with it. A flag is a
// number read as a real that is not 0. Numbers are parsed and written with
// std::from_chars/to_chars, never the locale.
//
// Threads: any.

// A stored value that the rule refuses for the wanted kind; the message
// names the column, the value and the kind.
class StoredValueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::int64_t readInteger(const SqlValue& value, std::string_view column);
double readReal(const SqlValue& value, std::string_view column);
std::string readText(const SqlValue& value);
std::string readText(SqlValue&& value);  // moves a stored text out
bool readFlag(const SqlValue& value, std::string_view column);

// The shortest decimal text that reads back as the same real: "0.1", "1250",
// "-0", "1e+21" (std::to_chars). What a real read as text gives.
std::string shortestRealText(double value);

// One result row: the values of a query's columns, with their names shared by
// every row of the same result. Reading a column that the query did not return
// throws std::out_of_range naming it.
class SqlRow {
 public:
  SqlRow(std::shared_ptr<const std::vector<std::string>> columns, std::vector<SqlValue> values);

  std::size_t size() const { return values_.size(); }
  const std::vector<std::string>& columnNames() const { return *columns_; }
  const SqlValue& at(std::size_t index) const;
  const SqlValue& at(std::string_view column) const;
  // The value at `index`, for a reader that takes the row apart (it moves
  // texts out); throws std::out_of_range as `at` does.
  SqlValue& valueAt(std::size_t index);
  bool has(std::string_view column) const;
  bool isNull(std::string_view column) const;

  // Typed reads by the rule above; a refused value throws StoredValueError
  // (a std::runtime_error). NULL throws std::runtime_error for the plain
  // forms and gives nullopt for the optional ones.
  std::int64_t integer(std::string_view column) const;
  double real(std::string_view column) const;
  std::string text(std::string_view column) const;
  std::optional<std::int64_t> optionalInteger(std::string_view column) const;
  std::optional<double> optionalReal(std::string_view column) const;
  std::optional<std::string> optionalText(std::string_view column) const;

 private:
  std::shared_ptr<const std::vector<std::string>> columns_;
  std::vector<SqlValue> values_;
};

}  // namespace vandrelle
