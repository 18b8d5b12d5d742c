#include "platform/sql/sql_row.h"

#include <stdexcept>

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

}  // namespace

std::optional<std::int64_t> SqlRow::optionalInteger(std::string_view column) const {
  const auto& v = at(column);
  if (auto i = std::get_if<std::int64_t>(&v)) return *i;
  if (auto d = std::get_if<double>(&v)) return static_cast<std::int64_t>(*d);
  if (auto s = std::get_if<std::string>(&v)) return std::stoll(*s);
  return std::nullopt;
}

std::optional<double> SqlRow::optionalReal(std::string_view column) const {
  const auto& v = at(column);
  if (auto d = std::get_if<double>(&v)) return *d;
  if (auto i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
  if (auto s = std::get_if<std::string>(&v)) return std::stod(*s);
  return std::nullopt;
}

std::optional<std::string> SqlRow::optionalText(std::string_view column) const {
  const auto& v = at(column);
  if (auto s = std::get_if<std::string>(&v)) return *s;
  if (auto i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
  if (auto d = std::get_if<double>(&v)) return std::to_string(*d);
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
