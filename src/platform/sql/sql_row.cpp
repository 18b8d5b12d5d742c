/*
 * Converts a stored SqlValue to the integer, real, text or flag its reader wants, and gives SqlRow
 * its lookups by index and by name. SqlRow's typed getters find the value by name and turn NULL
 * into nullopt. Every other value goes to the free read functions, which parse text with
 * parseWhole and truncate reals with truncateReal. The plain getters then turn that nullopt into a
 * NULL error.
 */
#include "platform/sql/sql_row.h"

#include <charconv>
#include <cmath>
#include <system_error>
#include <type_traits>
#include <utility>

namespace vandrelle {
namespace {

[[noreturn]] void throwNull(std::string_view column) {
  throw std::runtime_error("Column " + std::string(column) + " is NULL");
}

[[noreturn]] void throwRefused(std::string_view column, std::string_view kind, std::string_view text) {
  throw StoredValueError("Column " + std::string(column) + " holds \"" + std::string(text) + "\", not " +
                         std::string(kind));
}

// The whole text must be the number: no spaces, no trailing characters, and
// (for reals) a finite value.
template <class Number>
std::optional<Number> parseWhole(std::string_view text) {
  Number value{};
  const auto end = text.data() + text.size();
  // from_chars takes no leading space or "+" sign, so " 5" and "+5" fail at once and "5x" stops
  // before the end; each gives nullopt, as does a value that Number cannot hold
  // ("99999999999999999999" as an int64).
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end) return std::nullopt;
  if constexpr (std::is_floating_point_v<Number>) {
    // from_chars reads "inf" and "nan" as doubles without an error, so they are caught here.
    if (!std::isfinite(value)) return std::nullopt;
  }
  return value;
}

// Truncates toward zero, as SQLite's CAST does; a value that no 64-bit
// integer holds is an error, not undefined behaviour.
std::int64_t truncateReal(double value, std::string_view column) {
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  const double whole = std::trunc(value);
  // The test is a negated range so that NaN, for which every comparison is false, is refused too.
  // For example, -2.7 gives -2, while 1e19 lies past 2^63 and throws.
  if (!(whole >= -kLimit && whole < kLimit)) throwRefused(column, "a 64-bit integer", shortestRealText(value));
  return static_cast<std::int64_t>(whole);
}

}  // namespace

std::string shortestRealText(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  // result.ptr marks the end of the written digits; to_chars writes no terminating zero, so the
  // string is built from the range.
  return std::string(buffer, result.ptr);
}

std::int64_t readInteger(const SqlValue& value, std::string_view column) {
  if (auto integer = std::get_if<std::int64_t>(&value)) return *integer;
  if (auto real = std::get_if<double>(&value)) return truncateReal(*real, column);
  // Only text is left here. A NULL, which callers keep away, would make std::get throw
  // std::bad_variant_access.
  const auto& text = std::get<std::string>(value);
  if (auto parsed = parseWhole<std::int64_t>(text)) return *parsed;
  // Text "7.5" is refused as an integer, even though a stored real 7.5 would truncate to 7.
  throwRefused(column, "an integer", text);
}

double readReal(const SqlValue& value, std::string_view column) {
  if (auto real = std::get_if<double>(&value)) return *real;
  // Integers past 2^53 round to the nearest real: 9007199254740993 becomes 9007199254740992.
  if (auto integer = std::get_if<std::int64_t>(&value)) return static_cast<double>(*integer);
  const auto& text = std::get<std::string>(value);
  if (auto parsed = parseWhole<double>(text)) return *parsed;
  throwRefused(column, "a finite number", text);
}

std::string readText(const SqlValue& value) {
  if (auto text = std::get_if<std::string>(&value)) return *text;
  if (auto integer = std::get_if<std::int64_t>(&value)) return std::to_string(*integer);
  // Only a real reaches this line.
  return shortestRealText(std::get<double>(value));
}

std::string readText(SqlValue&& value) {
  if (auto text = std::get_if<std::string>(&value)) return std::move(*text);
  // An integer or a real is converted by the const overload; there is nothing to move.
  return readText(static_cast<const SqlValue&>(value));
}

// Going through readReal makes 0, 0.0 and the text "0" false, makes "2" and "0.5" true, and makes
// non-numeric text throw StoredValueError.
bool readFlag(const SqlValue& value, std::string_view column) { return readReal(value, column) != 0; }

SqlRow::SqlRow(std::shared_ptr<const std::vector<std::string>> columns, std::vector<SqlValue> values)
    : columns_(std::move(columns)), values_(std::move(values)) {}

const SqlValue& SqlRow::at(std::size_t index) const {
  if (index >= values_.size()) throw std::out_of_range("No result column at index " + std::to_string(index));
  return values_[index];
}

// Casting away const is sound because this row is not const; the const overload keeps the single
// range check.
SqlValue& SqlRow::valueAt(std::size_t index) { return const_cast<SqlValue&>(std::as_const(*this).at(index)); }

const SqlValue& SqlRow::at(std::string_view column) const {
  // A linear scan: when two result columns share a name, the first one wins.
  for (std::size_t i = 0; i < columns_->size(); ++i)
    if ((*columns_)[i] == column) return values_[i];
  throw std::out_of_range("No result column named " + std::string(column));
}

bool SqlRow::has(std::string_view column) const {
  for (const auto& name : *columns_)
    if (name == column) return true;
  return false;
}

// An unknown column throws std::out_of_range from at.
bool SqlRow::isNull(std::string_view column) const { return vandrelle::isNull(at(column)); }

std::optional<std::int64_t> SqlRow::optionalInteger(std::string_view column) const {
  const auto& value = at(column);
  if (vandrelle::isNull(value)) return std::nullopt;
  // nullopt comes only from NULL; a refused value throws instead.
  return readInteger(value, column);
}

std::optional<double> SqlRow::optionalReal(std::string_view column) const {
  const auto& value = at(column);
  if (vandrelle::isNull(value)) return std::nullopt;
  return readReal(value, column);
}

std::optional<std::string> SqlRow::optionalText(std::string_view column) const {
  const auto& value = at(column);
  if (vandrelle::isNull(value)) return std::nullopt;
  return readText(value);
}

std::int64_t SqlRow::integer(std::string_view column) const {
  auto v = optionalInteger(column);
  // Here nullopt can only mean NULL, so the error reports NULL rather than a refusal.
  if (!v) throwNull(column);
  return *v;
}

double SqlRow::real(std::string_view column) const {
  auto v = optionalReal(column);
  if (!v) throwNull(column);
  return *v;
}

std::string SqlRow::text(std::string_view column) const {
  auto v = optionalText(column);
  if (!v) throwNull(column);
  // The string is moved out of the local optional instead of copied.
  return std::move(*v);
}

}  // namespace vandrelle
