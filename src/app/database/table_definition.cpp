#include "app/database/table_definition.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "app/database/data_errors.h"
#include "app/database/field_traits.h"

namespace vandrelle {
namespace {

const ColumnValue* findCarried(const ColumnValues& carried, const std::string& column) {
  auto found = std::find_if(carried.begin(), carried.end(), [&](const ColumnValue& v) { return v.column == column; });
  return found == carried.end() ? nullptr : &*found;
}

}  // namespace

TableDefinition::TableDefinition(std::string name, std::vector<Column> columns, std::vector<std::string> primaryKey)
    : name_(std::move(name)), columns_(std::move(columns)) {
  for (auto& column : columns_) column.table_ = name_;
  for (const auto& key : primaryKey) {
    auto found = std::find_if(columns_.begin(), columns_.end(), [&](const Column& c) { return c.name() == key; });
    if (found == columns_.end()) throw std::logic_error("Primary key " + key + " is not a column of " + name_);
    primaryKey_.push_back(&*found);
  }
}

const Column& TableDefinition::column(std::string_view getter) const {
  for (const auto& column : columns_)
    if (column.getter() == getter) return column;
  throw std::out_of_range("Table " + name_ + " has no column " + std::string(getter));
}

std::string TableDefinition::createStatement() const {
  std::string sql = "CREATE TABLE IF NOT EXISTS \"" + name_ + "\" (";
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    if (i > 0) sql += ", ";
    sql += columns_[i].definition();
  }
  sql += ", PRIMARY KEY (";
  for (std::size_t i = 0; i < primaryKey_.size(); ++i) {
    if (i > 0) sql += ", ";
    sql += "\"" + primaryKey_[i]->name() + "\"";
  }
  return sql + "));";
}

std::vector<TableDefinition::IntegrityFailure> TableDefinition::integrityFailures(const ColumnValues& carried,
                                                                                  bool isInsert) const {
  std::vector<IntegrityFailure> failures;
  for (const auto& column : columns_) {
    const ColumnValue* value = findCarried(carried, column.name());
    if (value && !column.nullable() && isNull(value->value)) {
      failures.push_back({&column, "This column is not nullable and doesn't have a default value. "
                                   "Null fields thus can't be inserted."});
    } else if (!value && isInsert && column.required()) {
      failures.push_back({&column, "This value was required, but isn't present"});
    }
  }
  return failures;
}

void TableDefinition::checkIntegrity(const ColumnValues& carried, bool isInsert, std::string_view textForm) const {
  const auto failures = integrityFailures(carried, isInsert);
  if (failures.empty()) return;
  std::string message = "Sorry, " + std::string(textForm) + " cannot be used for that because: \n";
  for (const auto& failure : failures) message += "\u2022 " + failure.column->getter() + ": " + failure.text + "\n";
  throw InvalidDataError(message);
}

std::size_t TableDefinition::hashCode() const {
  const std::size_t nameHash = std::hash<std::string>()(name_);
  return combineHash(nameHash, nameHash);
}

}  // namespace vandrelle
