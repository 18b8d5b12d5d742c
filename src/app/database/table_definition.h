#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/database/column.h"

namespace vandrelle {

// What every store table shares whatever its row type: SQL name, ordered
// columns, primary key, CREATE TABLE text, the integrity check that every
// insert and update passes before it reaches SQLite, and the SQL text of the
// table helpers' statements, built once per operation and set of columns.
//
// Threads: any. Immutable after construction but for the statement texts,
// which are kept behind a mutex.
class TableDefinition {
 public:
  // A set of columns: bit i stands for columns()[i]. A table has at most 64.
  using ColumnMask = std::uint64_t;
  static ColumnMask bit(std::size_t column) { return ColumnMask{1} << column; }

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
  // The failing columns of a write carrying the `carried` columns, `nulls`
  // among them NULL, in column order: a carried NULL in a non-null column,
  // and on an insert a required column that is not carried.
  std::vector<IntegrityFailure> integrityFailures(ColumnMask carried, ColumnMask nulls, bool isInsert) const;
  // Throws InvalidDataError naming every failure; `textForm` gives the text
  // form of the row or companion that carried the values, asked for only
  // when there is a failure.
  void checkIntegrity(ColumnMask carried, ColumnMask nulls, bool isInsert,
                      const std::function<std::string()>& textForm) const;

  // The SQL text of one helper statement, with a "?" for each value to bind
  // in column order: the carried `columns` of an insert or of an update's SET
  // list (then the id for UpdateById; Update leaves the WHERE clause to the
  // caller), nothing for the others (`columns` 0). Built on first use, kept.
  enum class Statement { Insert, InsertOrReplace, Update, UpdateById, DeleteById, DeleteAll, SelectAll };
  const std::string& statement(Statement kind, ColumnMask columns = 0) const;

  // Tables are identified by their SQL name.
  bool operator==(const TableDefinition& other) const { return name_ == other.name_; }
  std::size_t hashCode() const;

 private:
  std::string buildStatement(Statement kind, ColumnMask columns) const;

  std::string name_;
  std::vector<Column> columns_;
  std::vector<const Column*> primaryKey_;
  mutable std::mutex statementsMutex_;
  mutable std::map<std::pair<Statement, ColumnMask>, std::string> statements_;  // guarded by statementsMutex_
};

}  // namespace vandrelle
