#include "app/database/field_traits.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <limits>

#include "app/database/data_errors.h"
#include "app/database/real_text.h"

namespace vandrelle {
namespace {

using Json = nlohmann::ordered_json;

[[noreturn]] void failType(std::string_view label, std::string_view expected) {
  throw RowTypeError("Expected " + std::string(expected) + " for " + std::string(label));
}

std::int64_t parseInteger(const std::string& text, std::string_view label) {
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  std::int64_t value = 0;
  const auto end = digits.data() + digits.size();
  const auto result = std::from_chars(digits.data(), end, value);
  if (digits.empty() || result.ec != std::errc() || result.ptr != end)
    throw RowFormatError("Invalid integer \"" + text + "\" for " + std::string(label));
  return value;
}

std::int64_t truncateReal(double value, std::string_view label) {
  // Beyond these bounds (and for NaN) the conversion has no integer result.
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  const double whole = std::trunc(value);
  if (!(whole >= -kLimit && whole < kLimit))
    throw RowFormatError("Real " + realText(value) + " does not fit the integer column " + std::string(label));
  return static_cast<std::int64_t>(whole);
}

}  // namespace

std::string FieldTraits<std::string>::fromSql(const SqlValue& value, std::string_view) {
  if (auto text = std::get_if<std::string>(&value)) return *text;
  if (auto integer = std::get_if<std::int64_t>(&value)) return std::to_string(*integer);
  return realText(std::get<double>(value));
}

std::string FieldTraits<std::string>::fromJson(const Json& value, std::string_view label) {
  if (!value.is_string()) failType(label, "a string");
  return value.get<std::string>();
}

std::size_t FieldTraits<std::string>::hash(const std::string& value) { return std::hash<std::string>()(value); }

double FieldTraits<double>::fromSql(const SqlValue& value, std::string_view label) {
  if (auto real = std::get_if<double>(&value)) return *real;
  if (auto integer = std::get_if<std::int64_t>(&value)) return static_cast<double>(*integer);
  failType(label, "a number");
}

double FieldTraits<double>::fromJson(const Json& value, std::string_view label) {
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
  if (auto integer = std::get_if<std::int64_t>(&value)) return *integer;
  if (auto real = std::get_if<double>(&value)) return truncateReal(*real, label);
  return parseInteger(std::get<std::string>(value), label);
}

std::int64_t FieldTraits<std::int64_t>::fromJson(const Json& value, std::string_view label) {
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

bool FieldTraits<bool>::fromSql(const SqlValue& value, std::string_view) {
  if (auto integer = std::get_if<std::int64_t>(&value)) return *integer != 0;
  if (auto real = std::get_if<double>(&value)) return *real != 0;
  return true;  // a text is never equal to 0
}

bool FieldTraits<bool>::fromJson(const Json& value, std::string_view label) {
  if (!value.is_boolean()) failType(label, "true or false");
  return value.get<bool>();
}

std::size_t FieldTraits<bool>::hash(bool value) { return std::hash<bool>()(value); }

std::string sqlDefaultLiteral(const std::string& value) { return sqlTextLiteral(value); }
std::string sqlDefaultLiteral(double value) { return realText(value); }
std::string sqlDefaultLiteral(std::int64_t value) { return std::to_string(value); }
std::string sqlDefaultLiteral(bool value) { return value ? "1" : "0"; }

std::size_t hashSqlValue(const SqlValue& value) {
  const std::size_t kind = value.index();
  if (auto text = std::get_if<std::string>(&value)) return combineHash(kind, FieldTraits<std::string>::hash(*text));
  if (auto real = std::get_if<double>(&value)) return combineHash(kind, FieldTraits<double>::hash(*real));
  if (auto integer = std::get_if<std::int64_t>(&value)) return combineHash(kind, FieldTraits<std::int64_t>::hash(*integer));
  return kind;
}

}  // namespace vandrelle
