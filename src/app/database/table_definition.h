#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "app/database/column.h"
#include "app/database/column_values.h"

namespace vandrelle {

// What every store table shares whatever its row type: SQL name, ordered
// columns, primary key, CREATE TABLE text and the integrity check that every
// insert and update passes before it reaches SQLite.
//
// Threads: immutable after construction; safe to share.
class TableDefinition {
 public:
  TableDefinition(std::string name, std::vector<Column> columns, std::vector<std::string> primaryKey);
  virtual ~TableDefinition() = default;
  TableDefinition(const TableDefinition&) = delete;
  TableDefinition& operator=(const TableDefinition&) = delete;

  const std::string& name() const { return name_; }
  const std::vector<Column>& columns() const { return columns_; }
  // The column with this getter name ("lastSynced"); throws std::out_of_range.
  const Column& column(std::string_view getter) const;
  const std::vector<const Column*>& primaryKey() const { return primaryKey_; }

  // CREATE TABLE IF NOT EXISTS "name" (definitions, PRIMARY KEY (...));
  std::string createStatement() const;

  struct IntegrityFailure {
    const Column* column;
    std::string text;
  };
  // The failing columns of a write carrying `carried`, in column order: a
  // carried NULL in a non-null column, and on an insert a required column
  // that is not carried.
  std::vector<IntegrityFailure> integrityFailures(const ColumnValues& carried, bool isInsert) const;
  // Throws InvalidDataError naming every failure; `textForm` is the text form
  // of the row or companion that carried the values.
  void checkIntegrity(const ColumnValues& carried, bool isInsert, std::string_view textForm) const;

  // Tables are identified by their SQL name.
  bool operator==(const TableDefinition& other) const { return name_ == other.name_; }
  std::size_t hashCode() const;

 private:
  std::string name_;
  std::vector<Column> columns_;
  std::vector<const Column*> primaryKey_;
};

}  // namespace vandrelle
