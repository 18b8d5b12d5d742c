#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/database/column_values.h"
#include "app/database/field.h"
#include "app/database/table_definition.h"
#include "platform/sql/sql_row.h"
#include "platform/sql/sql_session.h"
#include "platform/sql/sql_value.h"

namespace vandrelle {

// A companion type proper, as opposed to the NoCompanion of a table without
// one. A concept at namespace scope, not a class member: clang looks up a
// member named in an out-of-line definition's requires-clause before it
// knows the class, and refuses it. Clang also instantiates the constrained
// members in an explicit instantiation of a table without companion, so the
// private helpers they call carry no constraint and compile for NoCompanion.
template <class Companion>
concept TableCompanion = !std::same_as<Companion, NoCompanion>;

// A store table with its row type and companion: maps result rows to rows,
// gives rows and companions their column values, JSON and text forms,
// equality and hash, and runs the table's writes with bound values after the
// integrity check. The ten concrete tables (AccountsTable, ...) derive from it
// and each exists once per process (`instance()`).
//
// The write and read helpers take the SqlSession of a job on the SQL worker;
// `where` and `clauses` are SQL written by the caller, never data: every value
// goes in `params`.
//
// Threads: any thread (see TableDefinition).
template <class Row, class Companion = NoCompanion>
class Table : public TableDefinition {
 public:
  using RowType = Row;
  using CompanionType = Companion;
  using Json = nlohmann::ordered_json;

  Table(std::string name, std::string rowTypeName, std::string companionTypeName,
        std::vector<FieldDeclaration<Row, Companion>> fields, std::vector<std::string> primaryKey = {"id"});

  // One result row. Reads the column "name", or "prefix.name" when a table
  // prefix is given; a missing key counts as NULL. The second form moves the
  // row's texts into the result instead of copying them.
  Row map(const SqlRow& data, std::optional<std::string_view> tablePrefix = std::nullopt) const;
  Row map(SqlRow&& data, std::optional<std::string_view> tablePrefix = std::nullopt) const;
  std::vector<Row> mapAll(const std::vector<SqlRow>& rows) const;

  // Row operations, in column order.
  ColumnValues columnsOf(const Row& row) const;  // non-null fields and present nullable ones
  Json toJson(const Row& row) const;
  Row fromJson(const Json& object) const;  // throws RowTypeError
  bool equal(const Row& a, const Row& b) const;
  std::size_t hash(const Row& row) const;
  std::string text(const Row& row) const;

  // Companion operations, in column order.
  // What the companion carries, a NULL in a non-null column included.
  ColumnValues carried(const Companion& companion) const
    requires TableCompanion<Companion>;
  // The columns to write; a NULL in a non-null column throws RowTypeError.
  ColumnValues columnsOf(const Companion& companion) const
    requires TableCompanion<Companion>;
  bool equal(const Companion& a, const Companion& b) const
    requires TableCompanion<Companion>;
  std::size_t hash(const Companion& companion) const
    requires TableCompanion<Companion>;
  std::string text(const Companion& companion) const
    requires TableCompanion<Companion>;

  // Writes; each returns the number of changed rows. An insert names only
  // the carried columns, so the others take their SQL defaults.
  int insert(SqlSession& session, const Row& row) const;
  int insertOrReplace(SqlSession& session, const Row& row) const;
  int insert(SqlSession& session, const Companion& companion) const
    requires TableCompanion<Companion>;
  int insertOrReplace(SqlSession& session, const Companion& companion) const
    requires TableCompanion<Companion>;
  // Sets the companion's present columns on the rows matching `where`; a
  // companion with no present column changes nothing and runs no statement.
  int update(SqlSession& session, const Companion& companion, std::string_view where,
             const std::vector<SqlValue>& params = {}) const
    requires TableCompanion<Companion>;
  int updateById(SqlSession& session, const std::string& id, const Companion& companion) const
    requires TableCompanion<Companion>;
  int deleteWhere(SqlSession& session, std::string_view where, const std::vector<SqlValue>& params = {}) const;
  int deleteById(SqlSession& session, const std::string& id) const;
  // Empties the table and marks it changed (the update hook misses it).
  int deleteAll(SqlSession& session) const;

  // SELECT * FROM the table followed by `clauses` ("WHERE ... ORDER BY ...").
  std::vector<Row> select(SqlSession& session, std::string_view clauses = {},
                          const std::vector<SqlValue>& params = {}) const;
  std::optional<Row> selectOne(SqlSession& session, std::string_view clauses = {},
                               const std::vector<SqlValue>& params = {}) const;

 private:
  using Access = typename FieldDeclaration<Row, Companion>::Access;

  static std::vector<Column> columnsOfDeclarations(const std::vector<FieldDeclaration<Row, Companion>>& fields);
  // Where each field's value sits in result rows shaped like `data`: its
  // index, or kAbsent. Found once per result when a whole result is mapped.
  static constexpr std::size_t kAbsent = static_cast<std::size_t>(-1);
  using Positions = std::array<std::size_t, 64>;
  Positions positionsIn(const SqlRow& data, std::optional<std::string_view> tablePrefix) const;
  // SqlRow: values copied; SqlRow&: values moved out.
  template <class Data>
  Row mapAt(Data& data, const Positions& positions) const;

  // The values one write binds, in column order, with the columns they fill.
  struct Bound {
    ColumnMask columns = 0;
    ColumnMask nulls = 0;
    std::vector<SqlValue> values;
  };
  Bound boundRow(const Row& row) const;
  Bound boundCompanion(const Companion& companion) const;
  int insertRow(SqlSession& session, Statement kind, const Row& row) const;
  int insertCompanion(SqlSession& session, Statement kind, const Companion& companion) const;
  // The SET values of an update, after its integrity check.
  Bound boundUpdate(const Companion& companion) const;
  ColumnValues columnValues(Bound bound) const;
  std::string companionText(const Companion& companion) const;

  std::string rowTypeName_;
  std::string companionTypeName_;
  std::vector<Access> fields_;        // parallel to columns()
  std::vector<std::string> labels_;  // "table.column", for error messages
};

}  // namespace vandrelle
