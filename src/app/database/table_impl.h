#pragma once

// Member definitions of Table; included only by the table files, each of
// which instantiates its own Table once.

#include <stdexcept>

#include "app/database/table.h"

namespace vandrelle {

template <class Row, class Companion>
Table<Row, Companion>::Table(std::string name, std::string rowTypeName, std::string companionTypeName,
                             std::vector<FieldDeclaration<Row, Companion>> fields,
                             std::vector<std::string> primaryKey)
    : TableDefinition(std::move(name), columnsOfDeclarations(fields), std::move(primaryKey)),
      rowTypeName_(std::move(rowTypeName)),
      companionTypeName_(std::move(companionTypeName)) {
  fields_.reserve(fields.size());
  for (const auto& field : fields) fields_.push_back(field.access());
  for (const auto& column : columns()) labels_.push_back(this->name() + "." + column.name());
}

template <class Row, class Companion>
std::vector<Column> Table<Row, Companion>::columnsOfDeclarations(
    const std::vector<FieldDeclaration<Row, Companion>>& fields) {
  std::vector<Column> columns;
  columns.reserve(fields.size());
  for (const auto& field : fields) columns.push_back(field.column());
  return columns;
}

template <class Row, class Companion>
Row Table<Row, Companion>::map(const SqlRow& data, std::optional<std::string_view> tablePrefix) const {
  Row row;
  const SqlValue none = nullptr;
  std::string prefixed;
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const std::string* key = &columns()[i].name();
    if (tablePrefix) {
      prefixed = std::string(*tablePrefix) + "." + *key;
      key = &prefixed;
    }
    // "SELECT *" returns the columns in table order: try that place first.
    const bool inPlace = i < data.size() && data.columnNames()[i] == *key;
    const SqlValue& value = inPlace ? data.at(i) : data.has(*key) ? data.at(*key) : none;
    std::visit([&](const auto& access) { access.read(row, value, labels_[i]); }, fields_[i]);
  }
  return row;
}

template <class Row, class Companion>
std::vector<Row> Table<Row, Companion>::mapAll(const std::vector<SqlRow>& rows) const {
  std::vector<Row> result;
  result.reserve(rows.size());
  for (const auto& row : rows) result.push_back(map(row));
  return result;
}

template <class Row, class Companion>
ColumnValues Table<Row, Companion>::columnsOf(const Row& row) const {
  ColumnValues values;
  values.reserve(fields_.size());
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    auto value = std::visit([&](const auto& access) { return access.written(row); }, fields_[i]);
    if (value) values.push_back({columns()[i].name(), std::move(*value)});
  }
  return values;
}

template <class Row, class Companion>
nlohmann::ordered_json Table<Row, Companion>::toJson(const Row& row) const {
  Json object = Json::object();
  for (std::size_t i = 0; i < fields_.size(); ++i)
    object[columns()[i].getter()] = std::visit([&](const auto& access) { return access.toJson(row); }, fields_[i]);
  return object;
}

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
  if (&a == &b) return true;
  for (const auto& field : fields_)
    if (!std::visit([&](const auto& access) { return access.equal(a, b); }, field)) return false;
  return true;
}

template <class Row, class Companion>
std::size_t Table<Row, Companion>::hash(const Row& row) const {
  std::size_t seed = 0;
  for (const auto& field : fields_)
    seed = combineHash(seed, std::visit([&](const auto& access) { return access.hash(row); }, field));
  return seed;
}

template <class Row, class Companion>
std::string Table<Row, Companion>::text(const Row& row) const {
  std::string text = rowTypeName_ + "(";
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (i > 0) text += ", ";
    text += columns()[i].getter() + ": ";
    text += std::visit([&](const auto& access) { return access.text(row); }, fields_[i]);
  }
  return text + ")";
}

template <class Row, class Companion>
ColumnValues Table<Row, Companion>::companionValues(const Companion& companion, bool rejectNone) const
  requires kHasCompanion
{
  ColumnValues values;
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    auto value = std::visit([&](const auto& access) { return access.carried(companion); }, fields_[i]);
    if (!value) continue;
    if (rejectNone && isNull(*value) && !columns()[i].nullable())
      throw RowTypeError("None written to the non-null column " + labels_[i]);
    values.push_back({columns()[i].name(), std::move(*value)});
  }
  return values;
}

template <class Row, class Companion>
ColumnValues Table<Row, Companion>::carried(const Companion& companion) const
  requires kHasCompanion
{
  return companionValues(companion, false);
}

template <class Row, class Companion>
ColumnValues Table<Row, Companion>::columnsOf(const Companion& companion) const
  requires kHasCompanion
{
  return companionValues(companion, true);
}

template <class Row, class Companion>
bool Table<Row, Companion>::equal(const Companion& a, const Companion& b) const
  requires kHasCompanion
{
  return &a == &b || carried(a) == carried(b);
}

template <class Row, class Companion>
std::size_t Table<Row, Companion>::hash(const Companion& companion) const
  requires kHasCompanion
{
  std::size_t seed = 0;
  for (const auto& value : carried(companion)) {
    seed = combineHash(seed, std::hash<std::string>()(value.column));
    seed = combineHash(seed, hashSqlValue(value.value));
  }
  return seed;
}

template <class Row, class Companion>
std::string Table<Row, Companion>::text(const Companion& companion) const
  requires kHasCompanion
{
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
int Table<Row, Companion>::write(SqlSession& session, std::string_view verb, const ColumnValues& values) const {
  std::string sql = std::string(verb) + " \"" + name() + "\" (";
  std::string placeholders;
  std::vector<SqlValue> params;
  params.reserve(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) {
      sql += ", ";
      placeholders += ", ";
    }
    sql += "\"" + values[i].column + "\"";
    placeholders += "?";
    params.push_back(values[i].value);
  }
  return session.execute(sql + ") VALUES (" + placeholders + ")", params);
}

template <class Row, class Companion>
int Table<Row, Companion>::insert(SqlSession& session, const Row& row) const {
  const ColumnValues values = columnsOf(row);
  checkIntegrity(values, true, text(row));
  return write(session, "INSERT INTO", values);
}

template <class Row, class Companion>
int Table<Row, Companion>::insertOrReplace(SqlSession& session, const Row& row) const {
  const ColumnValues values = columnsOf(row);
  checkIntegrity(values, true, text(row));
  return write(session, "INSERT OR REPLACE INTO", values);
}

template <class Row, class Companion>
int Table<Row, Companion>::insert(SqlSession& session, const Companion& companion) const
  requires kHasCompanion
{
  checkIntegrity(carried(companion), true, text(companion));
  return write(session, "INSERT INTO", columnsOf(companion));
}

template <class Row, class Companion>
int Table<Row, Companion>::insertOrReplace(SqlSession& session, const Companion& companion) const
  requires kHasCompanion
{
  checkIntegrity(carried(companion), true, text(companion));
  return write(session, "INSERT OR REPLACE INTO", columnsOf(companion));
}

template <class Row, class Companion>
int Table<Row, Companion>::update(SqlSession& session, const Companion& companion, std::string_view where,
                                  const std::vector<SqlValue>& params) const
  requires kHasCompanion
{
  checkIntegrity(carried(companion), false, text(companion));
  const ColumnValues values = columnsOf(companion);
  if (values.empty()) return 0;
  std::string sql = "UPDATE \"" + name() + "\" SET ";
  std::vector<SqlValue> bound;
  bound.reserve(values.size() + params.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) sql += ", ";
    sql += "\"" + values[i].column + "\" = ?";
    bound.push_back(values[i].value);
  }
  bound.insert(bound.end(), params.begin(), params.end());
  return session.execute(sql + " WHERE " + std::string(where), bound);
}

namespace detail {
inline void requireIdKey(const TableDefinition& table) {
  if (table.primaryKey().size() != 1 || table.primaryKey().front()->name() != "id")
    throw std::logic_error("Table " + table.name() + " is not keyed by id");
}
}  // namespace detail

template <class Row, class Companion>
int Table<Row, Companion>::updateById(SqlSession& session, const std::string& id, const Companion& companion) const
  requires kHasCompanion
{
  detail::requireIdKey(*this);
  return update(session, companion, "\"id\" = ?", {id});
}

template <class Row, class Companion>
int Table<Row, Companion>::deleteWhere(SqlSession& session, std::string_view where,
                                       const std::vector<SqlValue>& params) const {
  return session.execute("DELETE FROM \"" + name() + "\" WHERE " + std::string(where), params);
}

template <class Row, class Companion>
int Table<Row, Companion>::deleteById(SqlSession& session, const std::string& id) const {
  detail::requireIdKey(*this);
  return deleteWhere(session, "\"id\" = ?", {id});
}

template <class Row, class Companion>
int Table<Row, Companion>::deleteAll(SqlSession& session) const {
  const int changed = session.execute("DELETE FROM \"" + name() + "\"");
  session.markChanged(name());
  return changed;
}

template <class Row, class Companion>
std::string Table<Row, Companion>::selectSql(std::string_view clauses) const {
  // Appended piece by piece: GCC 12 warns falsely on "literal" + std::string.
  std::string sql = "SELECT * FROM \"";
  sql += name();
  sql += '"';
  if (!clauses.empty()) {
    sql += ' ';
    sql += clauses;
  }
  return sql;
}

template <class Row, class Companion>
std::vector<Row> Table<Row, Companion>::select(SqlSession& session, std::string_view clauses,
                                               const std::vector<SqlValue>& params) const {
  std::vector<Row> rows;
  session.forEach(selectSql(clauses), params, [&](const SqlRow& row) { rows.push_back(map(row)); });
  return rows;
}

template <class Row, class Companion>
std::optional<Row> Table<Row, Companion>::selectOne(SqlSession& session, std::string_view clauses,
                                                    const std::vector<SqlValue>& params) const {
  auto row = session.queryOne(selectSql(clauses), params);
  if (!row) return std::nullopt;
  return map(*row);
}

}  // namespace vandrelle
