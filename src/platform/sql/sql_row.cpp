#include "platform/sql/sql_row.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>
#include <type_traits>

namespace vandrelle {

SqlRow::SqlRow(std::shared_ptr<const std::vector<std::string>> columns, std::vector<SqlValue> values)
    : columns_(std::move(columns)), values_(std::move(values)) {}

const SqlValue& SqlRow::at(std::size_t index) const {
  if (index >= values_.size()) throw std::out_of_range("No result column at index " + std::to_string(index));
  return values_[index];
}

const SqlValue& SqlRow::at(std::string_view column) const {
  for (std::size_t i = 0; i < columns_->size(); ++i)
    if ((*columns_)[i] == column) return values_[i];
  throw std::out_of_range("No result column named " + std::string(column));
}

bool SqlRow::has(std::string_view column) const {
  for (const auto& name : *columns_)
    if (name == column) return true;
  return false;
}

bool SqlRow::isNull(std::string_view column) const { return vandrelle::isNull(at(column)); }

namespace {

[[noreturn]] void throwNull(std::string_view column) {
  throw std::runtime_error("Column " + std::string(column) + " is NULL");
}

[[noreturn]] void throwNotNumber(std::string_view column, std::string_view kind, std::string_view text) {
  throw std::runtime_error("Column " + std::string(column) + " holds \"" + std::string(text) +
                           "\", not " + std::string(kind));
}

// The whole text must be the number: no spaces, no trailing characters, and
// (for reals) a finite value. from_chars ignores the locale.
template <class Number>
std::optional<Number> parseWhole(std::string_view text) {
  Number value{};
  const auto end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end) return std::nullopt;
  if constexpr (std::is_floating_point_v<Number>) {
    if (!std::isfinite(value)) return std::nullopt;
  }
  return value;
}

// A real read as an integer truncates toward zero, as SQLite's CAST does; a
// value that no 64-bit integer holds is an error, not undefined behaviour.
std::int64_t truncateReal(std::string_view column, double value) {
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  if (!std::isfinite(value) || value >= kLimit || value < -kLimit) {
    throw std::runtime_error("Column " + std::string(column) + " holds a real that is not a 64-bit integer");
  }
  return static_cast<std::int64_t>(value);
}

std::string realText(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace

std::optional<std::int64_t> SqlRow::optionalInteger(std::string_view column) const {
  const auto& v = at(column);
  if (auto i = std::get_if<std::int64_t>(&v)) return *i;
  if (auto d = std::get_if<double>(&v)) return truncateReal(column, *d);
  if (auto s = std::get_if<std::string>(&v)) {
    if (auto parsed = parseWhole<std::int64_t>(*s)) return parsed;
    throwNotNumber(column, "an integer", *s);
  }
  return std::nullopt;
}

std::optional<double> SqlRow::optionalReal(std::string_view column) const {
  const auto& v = at(column);
  if (auto d = std::get_if<double>(&v)) return *d;
  if (auto i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
  if (auto s = std::get_if<std::string>(&v)) {
    if (auto parsed = parseWhole<double>(*s)) return parsed;
    throwNotNumber(column, "a finite number", *s);
  }
  return std::nullopt;
}

std::optional<std::string> SqlRow::optionalText(std::string_view column) const {
  const auto& v = at(column);
  if (auto s = std::get_if<std::string>(&v)) return *s;
  if (auto i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
  if (auto d = std::get_if<double>(&v)) return realText(*d);
  return std::nullopt;
}

std::int64_t SqlRow::integer(std::string_view column) const {
  auto v = optionalInteger(column);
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
  return *v;
}

}  // namespace vandrelle
