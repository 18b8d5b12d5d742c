#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sql/sql_value.h"

namespace vandrelle {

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
  bool has(std::string_view column) const;
  bool isNull(std::string_view column) const;

  // Typed reads. An integer column read as real converts; a real read as an
  // integer truncates toward zero; text read as a number must be exactly one
  // number (finite for reals), else std::runtime_error. NULL throws
  // std::runtime_error for the plain forms and gives nullopt for the optional ones.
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
