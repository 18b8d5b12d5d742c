#pragma once

#include <stdexcept>
#include <string>

namespace vandrelle {

// A stored or exchanged value that does not fit its field: the base of the
// three failures of reading rows and companions.
class RowDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A value of the wrong kind (a string in a JSON flag, a JSON null in a
// non-null field, none written to a non-null column).
class RowTypeError : public RowDataError {
 public:
  using RowDataError::RowDataError;
};

// A missing or NULL value of a non-null column in a result row.
class RowNullValueError : public RowDataError {
 public:
  using RowDataError::RowDataError;
};

// A stored value that its column's kind cannot take (text in a number column
// that is not one number, a real beyond 64-bit integers in an integer column).
class RowFormatError : public RowDataError {
 public:
  using RowDataError::RowDataError;
};

// An insert or update that fails the table's integrity check; the message
// names every failing column. Nothing was sent to SQLite.
class InvalidDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace vandrelle
