/*
 * Converts each field kind between result-row values, JSON and hashes. SQL reads go to the
 * stored-value readers, whose StoredValueError becomes RowFormatError. JSON reads check the JSON
 * type and throw RowTypeError naming the column. Hashes follow each kind's equality.
 */
#include "app/database/field_traits.h"

#include <functional>
#include <limits>

#include "app/database/data_errors.h"
#include "app/database/real_text.h"
#include "platform/sql/sql_row.h"

namespace vandrelle {
namespace {

using Json = nlohmann::ordered_json;

// Being [[noreturn]], it lets the JSON readers end on a call to it without a return statement.
[[noreturn]] void failType(std::string_view label, std::string_view expected) {
  throw RowTypeError("Expected " + std::string(expected) + " for " + std::string(label));
}

// The stored-value rule of sql_row.h, with its refusals as the store's
// format errors.
template <class Read>
auto readStored(Read read) {
  try {
    return read();
  } catch (const StoredValueError& error) {
    // The reader's message is kept; only the exception type changes, so callers see one
    // RowDataError family.
    throw RowFormatError(error.what());
  }
}

}  // namespace

std::string FieldTraits<std::string>::fromSql(const SqlValue& value, std::string_view) { return readText(value); }

std::string FieldTraits<std::string>::fromSql(SqlValue&& value, std::string_view) {
  return readText(std::move(value));
}

std::string FieldTraits<std::string>::fromJson(const Json& value, std::string_view label) {
  if (!value.is_string()) failType(label, "a string");
  return value.get<std::string>();
}

std::size_t FieldTraits<std::string>::hash(const std::string& value) { return std::hash<std::string>()(value); }

double FieldTraits<double>::fromSql(const SqlValue& value, std::string_view label) {
  return readStored([&] { return readReal(value, label); });
}

double FieldTraits<double>::fromJson(const Json& value, std::string_view label) {
  // Unsigned is tested before signed because nlohmann also reports an unsigned number as an
  // integer; an integer above 2^53 may round when cast, 9007199254740993 reading as
  // 9007199254740992.
  if (value.is_number_float()) return value.get<double>();
  if (value.is_number_unsigned()) return static_cast<double>(value.get<std::uint64_t>());
  if (value.is_number_integer()) return static_cast<double>(value.get<std::int64_t>());
  failType(label, "a number");
}

std::string FieldTraits<double>::text(double value) { return realText(value); }

std::size_t FieldTraits<double>::hash(double value) {
  // 0.0 and -0.0 are equal, so they must hash alike.
  return std::hash<double>()(value == 0 ? 0.0 : value);
}

std::int64_t FieldTraits<std::int64_t>::fromSql(const SqlValue& value, std::string_view label) {
  return readStored([&] { return readInteger(value, label); });
}

std::int64_t FieldTraits<std::int64_t>::fromJson(const Json& value, std::string_view label) {
  // An unsigned value is range-checked first: 9223372036854775807 passes, 9223372036854775808
  // throws; a float such as 3.0 is refused, since it is not an integer number.
  if (value.is_number_unsigned()) {
    const auto unsignedValue = value.get<std::uint64_t>();
    if (unsignedValue > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      failType(label, "a 64-bit integer");
    return static_cast<std::int64_t>(unsignedValue);
  }
  if (value.is_number_integer()) return value.get<std::int64_t>();
  failType(label, "an integer");
}

std::size_t FieldTraits<std::int64_t>::hash(std::int64_t value) { return std::hash<std::int64_t>()(value); }

bool FieldTraits<bool>::fromSql(const SqlValue& value, std::string_view label) {
  return readStored([&] { return readFlag(value, label); });
}

bool FieldTraits<bool>::fromJson(const Json& value, std::string_view label) {
  // Only a JSON boolean is taken; 0 and 1 are refused.
  if (!value.is_boolean()) failType(label, "true or false");
  return value.get<bool>();
}

std::size_t FieldTraits<bool>::hash(bool value) { return std::hash<bool>()(value); }

// A text default is quoted with its quotes doubled, "EUR" giving 'EUR' and "" giving ''; a flag
// default is 1 or 0.
std::string sqlDefaultLiteral(const std::string& value) { return sqlTextLiteral(value); }
std::string sqlDefaultLiteral(double value) { return realText(value); }
std::string sqlDefaultLiteral(std::int64_t value) { return std::to_string(value); }
std::string sqlDefaultLiteral(bool value) { return value ? "1" : "0"; }

std::size_t hashSqlValue(const SqlValue& value) {
  // The alternative's index is mixed in, so text "1" and integer 1 hash apart; any other
  // alternative, such as NULL, hashes to its index alone.
  const std::size_t kind = value.index();
  if (auto text = std::get_if<std::string>(&value)) return combineHash(kind, FieldTraits<std::string>::hash(*text));
  if (auto real = std::get_if<double>(&value)) return combineHash(kind, FieldTraits<double>::hash(*real));
  if (auto integer = std::get_if<std::int64_t>(&value)) return combineHash(kind, FieldTraits<std::int64_t>::hash(*integer));
  return kind;
}

}  // namespace vandrelle
