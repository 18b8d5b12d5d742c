#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/database/column.h"
#include "platform/sql/sql_value.h"

namespace vandrelle {

// How a value of one field kind travels: from a result row, into a bound
// parameter, to and from its JSON form, into the text form, and how it
// compares and hashes. Only non-none values reach these functions; the
// caller handles none. `label` names the column in error messages.
//
// Reading a result row follows the one stored-value rule of sql_row.h (a
// number in a text column becomes its shortest text, numeric text in a number
// column its number, a real in an integer column is truncated); a value that
// the rule refuses throws RowFormatError. Reading JSON accepts only the
// value's own kind, except that a real field takes an integer number.
template <class T>
struct FieldTraits;

template <>
struct FieldTraits<std::string> {
  static constexpr FieldKind kKind = FieldKind::Text;
  static std::string fromSql(const SqlValue& value, std::string_view label);
  static std::string fromSql(SqlValue&& value, std::string_view label);  // moves the text out
  static SqlValue toSql(const std::string& value) { return value; }
  static nlohmann::ordered_json toJson(const std::string& value) { return value; }
  static std::string fromJson(const nlohmann::ordered_json& value, std::string_view label);
  static std::string text(const std::string& value) { return value; }
  static bool equal(const std::string& a, const std::string& b) { return a == b; }
  static std::size_t hash(const std::string& value);
};

template <>
struct FieldTraits<double> {
  static constexpr FieldKind kKind = FieldKind::Real;
  static double fromSql(const SqlValue& value, std::string_view label);
  static SqlValue toSql(double value) { return value; }
  static nlohmann::ordered_json toJson(double value) { return value; }
  static double fromJson(const nlohmann::ordered_json& value, std::string_view label);
  static std::string text(double value);
  // By numeric value: NaN equals nothing, 0.0 equals -0.0.
  static bool equal(double a, double b) { return a == b; }
  static std::size_t hash(double value);
};

template <>
struct FieldTraits<std::int64_t> {
  static constexpr FieldKind kKind = FieldKind::Integer;
  static std::int64_t fromSql(const SqlValue& value, std::string_view label);
  static SqlValue toSql(std::int64_t value) { return value; }
  static nlohmann::ordered_json toJson(std::int64_t value) { return value; }
  static std::int64_t fromJson(const nlohmann::ordered_json& value, std::string_view label);
  static std::string text(std::int64_t value) { return std::to_string(value); }
  static bool equal(std::int64_t a, std::int64_t b) { return a == b; }
  static std::size_t hash(std::int64_t value);
};

template <>
struct FieldTraits<bool> {
  static constexpr FieldKind kKind = FieldKind::Boolean;
  static bool fromSql(const SqlValue& value, std::string_view label);
  static SqlValue toSql(bool value) { return static_cast<std::int64_t>(value ? 1 : 0); }
  static nlohmann::ordered_json toJson(bool value) { return value; }
  static bool fromJson(const nlohmann::ordered_json& value, std::string_view label);
  static std::string text(bool value) { return value ? "true" : "false"; }
  static bool equal(bool a, bool b) { return a == b; }
  static std::size_t hash(bool value);
};

// The text form of an SQL literal for a column default of kind T.
std::string sqlDefaultLiteral(const std::string& value);
std::string sqlDefaultLiteral(double value);
std::string sqlDefaultLiteral(std::int64_t value);
std::string sqlDefaultLiteral(bool value);

// Hash of a bound value, for companions compared by their written columns.
std::size_t hashSqlValue(const SqlValue& value);

// Mixes `value` into `seed` (boost's hash_combine).
inline std::size_t combineHash(std::size_t seed, std::size_t value) {
  return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

}  // namespace vandrelle
