/*
 * Defines the generic table machinery that maps between result rows, JSON, text and a row type,
 * and writes rows or companions through a session. Each table keeps one accessor per declared
 * field and one "table.column" label per column, all in column order, and every operation walks
 * them by index i, using bit(i) to mark the columns a write carries. Writes first collect a Bound
 * (a column mask, a null mask and the carried values in field order), which columnValues pairs
 * back with column names or which a statement binds directly after an integrity check. Reads find
 * each field's position in a result row, then mapAt fills a default-constructed Row from those
 * positions.
 */
#pragma once

// Member definitions of Table; included only by the table files, each of
// which instantiates its own Table once.

#include <stdexcept>

#include "app/database/table.h"

namespace vandrelle {

// fields_, labels_ and columns() end up with the same length and order, which every index-based
// loop below relies on.
template <class Row, class Companion>
Table<Row, Companion>::Table(std::string name, std::string rowTypeName, std::string companionTypeName,
                             std::vector<FieldDeclaration<Row, Companion>> fields,
                             std::vector<std::string> primaryKey)
    : TableDefinition(std::move(name), columnsOfDeclarations(fields), std::move(primaryKey)),
      rowTypeName_(std::move(rowTypeName)),
      companionTypeName_(std::move(companionTypeName)) {
  fields_.reserve(fields.size());
  for (const auto& field : fields) fields_.push_back(field.access());
  // Labels read like "transactions.amount"; they go with each field read and name the column in
  // the non-null error.
  for (const auto& column : columns()) labels_.push_back(this->name() + "." + column.name());
}

// Static, because it runs in the base initializer, before fields_ exists.
template <class Row, class Companion>
std::vector<Column> Table<Row, Companion>::columnsOfDeclarations(
    const std::vector<FieldDeclaration<Row, Companion>>& fields) {
  std::vector<Column> columns;
  columns.reserve(fields.size());
  for (const auto& field : fields) columns.push_back(field.column());
  return columns;
}

// For each field, the index of its column among data's column names, or kAbsent when none matches.
// With a prefix the name searched is "prefix.column", so prefix "t" and column "amount" looks for
// "t.amount".
template <class Row, class Companion>
typename Table<Row, Companion>::Positions Table<Row, Companion>::positionsIn(
    const SqlRow& data, std::optional<std::string_view> tablePrefix) const {
  Positions positions;
  // Fields with no matching column stay kAbsent, and mapAt then reads them as null.
  positions.fill(kAbsent);
  // Reused across iterations; key points into it only for the iteration that just set it.
  std::string prefixed;
  const auto& names = data.columnNames();
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const std::string* key = &columns()[i].name();
    if (tablePrefix) {
      prefixed = std::string(*tablePrefix) + "." + *key;
      key = &prefixed;
    }
    // "SELECT *" returns the columns in table order: try that place first.
    if (i < names.size() && names[i] == *key) {
      positions[i] = i;
      continue;
    }
    // Fallback linear scan; with duplicate names the first match wins.
    for (std::size_t j = 0; j < names.size(); ++j) {
      if (names[j] == *key) {
        positions[i] = j;
        break;
      }
    }
  }
  return positions;
}

// Const data is read through at(); non-const data has each value moved out through valueAt, so the
// row's values are left moved-from afterwards.
template <class Row, class Companion>
template <class Data>
Row Table<Row, Companion>::mapAt(Data& data, const Positions& positions) const {
  Row row;
  // The null value given to every field whose column is missing from the result.
  const SqlValue none = nullptr;
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    std::visit(
        [&](const auto& access) {
          if (positions[i] == kAbsent) {
            access.read(row, none, labels_[i]);
          } else if constexpr (std::is_const_v<Data>) {
            access.read(row, data.at(positions[i]), labels_[i]);
          } else {
            access.read(row, std::move(data.valueAt(positions[i])), labels_[i]);
          }
        },
        fields_[i]);
  }
  return row;
}

template <class Row, class Companion>
Row Table<Row, Companion>::map(const SqlRow& data, std::optional<std::string_view> tablePrefix) const {
  // Const overload: the values are read without moving them out of data.
  return mapAt(data, positionsIn(data, tablePrefix));
}

template <class Row, class Companion>
Row Table<Row, Companion>::map(SqlRow&& data, std::optional<std::string_view> tablePrefix) const {
  // data is a named lvalue here, so mapAt takes its non-const branch and moves the values out.
  return mapAt(data, positionsIn(data, tablePrefix));
}

template <class Row, class Companion>
std::vector<Row> Table<Row, Companion>::mapAll(const std::vector<SqlRow>& rows) const {
  std::vector<Row> result;
  result.reserve(rows.size());
  // Positions are worked out again for each row, unlike select, which reuses those of the first
  // row.
  for (const auto& row : rows) result.push_back(map(row));
  return result;
}

// Fields whose accessor writes nothing are skipped and leave their bit clear; boundRow never sets
// a null bit.
template <class Row, class Companion>
typename Table<Row, Companion>::Bound Table<Row, Companion>::boundRow(const Row& row) const {
  Bound bound;
  bound.values.reserve(fields_.size());
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    auto value = std::visit([&](const auto& access) { return access.written(row); }, fields_[i]);
    if (!value) continue;
    // Values are pushed in field order, so the k-th value belongs to the k-th set bit: fields 0
    // and 2 present give bits 0 and 2 and values [v0, v2].
    bound.columns |= bit(i);
    bound.values.push_back(std::move(*value));
  }
  return bound;
}

template <class Row, class Companion>
typename Table<Row, Companion>::Bound Table<Row, Companion>::boundCompanion(const Companion& companion) const {
  Bound bound;
  bound.values.reserve(fields_.size());
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    auto value = std::visit([&](const auto& access) { return access.carried(companion); }, fields_[i]);
    if (!value) continue;
    bound.columns |= bit(i);
    if (isNull(*value)) bound.nulls |= bit(i);
    bound.values.push_back(std::move(*value));
  }
  return bound;
}

// Walks the bits in ascending order and consumes values with next, relying on the order set by
// boundRow and boundCompanion: bits 0 and 2 give {name0, v0}, {name2, v2}.
template <class Row, class Companion>
ColumnValues Table<Row, Companion>::columnValues(Bound bound) const {
  ColumnValues values;
  values.reserve(bound.values.size());
  std::size_t next = 0;
  for (std::size_t i = 0; i < fields_.size(); ++i)
    if (bound.columns & bit(i)) values.push_back({columns()[i].name(), std::move(bound.values[next++])});
  return values;
}

template <class Row, class Companion>
ColumnValues Table<Row, Companion>::columnsOf(const Row& row) const {
  return columnValues(boundRow(row));
}

// Every field is written, keyed by its column's getter name; ordered_json keeps the keys in field
// order.
template <class Row, class Companion>
nlohmann::ordered_json Table<Row, Companion>::toJson(const Row& row) const {
  Json object = Json::object();
  for (std::size_t i = 0; i < fields_.size(); ++i)
    object[columns()[i].getter()] = std::visit([&](const auto& access) { return access.toJson(row); }, fields_[i]);
  return object;
}

// A missing key reaches the field's fromJson as nullptr; keys that are not getter names are never
// looked up.
template <class Row, class Companion>
Row Table<Row, Companion>::fromJson(const Json& object) const {
  if (!object.is_object()) throw RowTypeError("Expected a JSON object for a row of " + name());
  Row row;
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    auto found = object.find(columns()[i].getter());
    const Json* value = found == object.end() ? nullptr : &*found;
    std::visit([&](const auto& access) { access.fromJson(row, value, labels_[i]); }, fields_[i]);
  }
  return row;
}

template <class Row, class Companion>
bool Table<Row, Companion>::equal(const Row& a, const Row& b) const {
  // Identity shortcut; otherwise fields are compared in order and the first difference ends the
  // loop.
  if (&a == &b) return true;
  for (const auto& field : fields_)
    if (!std::visit([&](const auto& access) { return access.equal(a, b); }, field)) return false;
  return true;
}

template <class Row, class Companion>
std::size_t Table<Row, Companion>::hash(const Row& row) const {
  // Field hashes are combined in field order starting from zero, so the order of the declarations
  // changes the result.
  std::size_t seed = 0;
  for (const auto& field : fields_)
    seed = combineHash(seed, std::visit([&](const auto& access) { return access.hash(row); }, field));
  return seed;
}

template <class Row, class Companion>
std::string Table<Row, Companion>::text(const Row& row) const {
  // Produces, for example, "DriftTransaction(id: ..., amount: ...)", fields separated by ", ".
  std::string text = rowTypeName_ + "(";
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (i > 0) text += ", ";
    text += columns()[i].getter() + ": ";
    text += std::visit([&](const auto& access) { return access.text(row); }, fields_[i]);
  }
  return text + ")";
}

// Pairs the present values with their column names without the non-null check that columnsOf
// makes.
template <class Row, class Companion>
ColumnValues Table<Row, Companion>::carried(const Companion& companion) const
  requires TableCompanion<Companion>
{
  return columnValues(boundCompanion(companion));
}

template <class Row, class Companion>
ColumnValues Table<Row, Companion>::columnsOf(const Companion& companion) const
  requires TableCompanion<Companion>
{
  // A value present with none for a non-nullable column throws RowTypeError naming its label, such
  // as "transactions.amount".
  Bound bound = boundCompanion(companion);
  for (std::size_t i = 0; i < fields_.size(); ++i)
    if ((bound.nulls & bit(i)) && !columns()[i].nullable())
      throw RowTypeError("None written to the non-null column " + labels_[i]);
  return columnValues(std::move(bound));
}

template <class Row, class Companion>
bool Table<Row, Companion>::equal(const Companion& a, const Companion& b) const
  requires TableCompanion<Companion>
{
  // Only present columns and their values are compared, so companions carrying the same present
  // values are equal.
  return &a == &b || columnValues(boundCompanion(a)) == columnValues(boundCompanion(b));
}

template <class Row, class Companion>
std::size_t Table<Row, Companion>::hash(const Companion& companion) const
  requires TableCompanion<Companion>
{
  std::size_t seed = 0;
  // Each column name is hashed in with its value, so equal values in different columns hash
  // differently.
  for (const auto& value : columnValues(boundCompanion(companion))) {
    seed = combineHash(seed, std::hash<std::string>()(value.column));
    seed = combineHash(seed, hashSqlValue(value.value));
  }
  return seed;
}

template <class Row, class Companion>
std::string Table<Row, Companion>::text(const Companion& companion) const
  requires TableCompanion<Companion>
{
  return companionText(companion);
}

template <class Row, class Companion>
std::string Table<Row, Companion>::companionText(const Companion& companion) const {
  // Every field, the last included, is followed by ", ", which the fixed rowid entry then closes.
  std::string text = companionTypeName_ + "(";
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    text += columns()[i].getter() + ": ";
    text += std::visit([&](const auto& access) { return access.companionText(companion); }, fields_[i]);
    text += ", ";
  }
  // The system never gives a companion a rowid; the text form still lists it.
  return text + "rowid: Value.absent())";
}

template <class Row, class Companion>
int Table<Row, Companion>::insertRow(SqlSession& session, Statement kind, const Row& row) const {
  // The integrity check gets the insert flag true, and the row's text through a callback rather
  // than as a string built up front.
  const Bound bound = boundRow(row);
  checkIntegrity(bound.columns, bound.nulls, true, [&] { return text(row); });
  // The statement is built for exactly the set columns, and the values bind in that same order.
  return session.execute(statement(kind, bound.columns), bound.values);
}

template <class Row, class Companion>
int Table<Row, Companion>::insertCompanion(SqlSession& session, Statement kind, const Companion& companion) const {
  const Bound bound = boundCompanion(companion);
  checkIntegrity(bound.columns, bound.nulls, true, [&] { return companionText(companion); });
  return session.execute(statement(kind, bound.columns), bound.values);
}

template <class Row, class Companion>
int Table<Row, Companion>::insert(SqlSession& session, const Row& row) const {
  return insertRow(session, Statement::Insert, row);
}

template <class Row, class Companion>
int Table<Row, Companion>::insertOrReplace(SqlSession& session, const Row& row) const {
  return insertRow(session, Statement::InsertOrReplace, row);
}

template <class Row, class Companion>
int Table<Row, Companion>::insert(SqlSession& session, const Companion& companion) const
  requires TableCompanion<Companion>
{
  return insertCompanion(session, Statement::Insert, companion);
}

template <class Row, class Companion>
int Table<Row, Companion>::insertOrReplace(SqlSession& session, const Companion& companion) const
  requires TableCompanion<Companion>
{
  return insertCompanion(session, Statement::InsertOrReplace, companion);
}

template <class Row, class Companion>
typename Table<Row, Companion>::Bound Table<Row, Companion>::boundUpdate(const Companion& companion) const {
  // Unlike the inserts, the integrity check here gets false.
  Bound bound = boundCompanion(companion);
  checkIntegrity(bound.columns, bound.nulls, false, [&] { return companionText(companion); });
  return bound;
}

template <class Row, class Companion>
int Table<Row, Companion>::update(SqlSession& session, const Companion& companion, std::string_view where,
                                  const std::vector<SqlValue>& params) const
  requires TableCompanion<Companion>
{
  Bound bound = boundUpdate(companion);
  // A companion with no present field runs no statement and reports 0 changes.
  if (!bound.columns) return 0;
  // Parameters of the WHERE clause bind after the SET values, so its placeholders must come after
  // theirs.
  bound.values.insert(bound.values.end(), params.begin(), params.end());
  return session.execute(statement(Statement::Update, bound.columns) + " WHERE " + std::string(where), bound.values);
}

namespace detail {
// Throws std::logic_error unless the primary key is exactly one column named "id".
inline void requireIdKey(const TableDefinition& table) {
  if (table.primaryKey().size() != 1 || table.primaryKey().front()->name() != "id")
    throw std::logic_error("Table " + table.name() + " is not keyed by id");
}
}  // namespace detail

template <class Row, class Companion>
int Table<Row, Companion>::updateById(SqlSession& session, const std::string& id, const Companion& companion) const
  requires TableCompanion<Companion>
{
  detail::requireIdKey(*this);
  Bound bound = boundUpdate(companion);
  if (!bound.columns) return 0;
  // The id binds last, after the SET values.
  bound.values.push_back(id);
  return session.execute(statement(Statement::UpdateById, bound.columns), bound.values);
}

template <class Row, class Companion>
int Table<Row, Companion>::deleteWhere(SqlSession& session, std::string_view where,
                                       const std::vector<SqlValue>& params) const {
  // Appends the caller's condition to the delete-all statement; params bind as given.
  return session.execute(statement(Statement::DeleteAll) + " WHERE " + std::string(where), params);
}

template <class Row, class Companion>
int Table<Row, Companion>::deleteById(SqlSession& session, const std::string& id) const {
  detail::requireIdKey(*this);
  return session.execute(statement(Statement::DeleteById), {id});
}

template <class Row, class Companion>
int Table<Row, Companion>::deleteAll(SqlSession& session) const {
  // Only deleteAll calls markChanged; deleteWhere and deleteById do not.
  const int changed = session.execute(statement(Statement::DeleteAll));
  session.markChanged(name());
  return changed;
}

template <class Row, class Companion>
std::vector<Row> Table<Row, Companion>::select(SqlSession& session, std::string_view clauses,
                                               const std::vector<SqlValue>& params) const {
  std::vector<Row> rows;
  // Computed from the first row and reused for every later row of the same query.
  std::optional<Positions> positions;
  const std::string& all = statement(Statement::SelectAll);
  // Empty clauses run the bare select; otherwise they are joined with one space, such as "WHERE id
  // = ?".
  session.forEach(clauses.empty() ? all : all + " " + std::string(clauses), params, [&](SqlRow& row) {
    if (!positions) positions = positionsIn(row, std::nullopt);
    rows.push_back(mapAt(row, *positions));
  });
  return rows;
}

template <class Row, class Companion>
std::optional<Row> Table<Row, Companion>::selectOne(SqlSession& session, std::string_view clauses,
                                                    const std::vector<SqlValue>& params) const {
  const std::string& all = statement(Statement::SelectAll);
  auto row = session.queryOne(clauses.empty() ? all : all + " " + std::string(clauses), params);
  if (!row) return std::nullopt;
  // The row is moved into map, so its values are moved rather than copied.
  return map(std::move(*row));
}

}  // namespace vandrelle
