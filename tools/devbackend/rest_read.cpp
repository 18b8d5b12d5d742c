/*
 * Turns query parameters in the PostgREST style into a RestRead and answers it as JSON text
 * written straight from SQLite rows. Every name is checked against the table schema. runRestRead
 * builds one SELECT limited to the owner's rows and streams each row into the answer. It also
 * keeps a PageCursors position, so the next page of a read ordered by id seeks past the last id
 * instead of stepping over an OFFSET.
 */
#include "tools/devbackend/rest_read.h"

#include <algorithm>
#include <charconv>

#include "platform/backend/json_writer.h"
#include "tools/devbackend/api_failure.h"
#include "tools/devbackend/rest_value.h"

namespace vandrelle::devbackend {
namespace {

constexpr std::string_view kEquals = "eq.";

// Empty text gives one empty part, and "a,,b" gives "a", "", "b"; an empty name then goes to the
// column lookup like any other.
std::vector<std::string> splitList(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const auto comma = text.find(',', start);
    parts.push_back(text.substr(start, comma - start));
    if (comma == std::string::npos) return parts;
    start = comma + 1;
  }
}

const TableColumn& knownColumn(const TableSchema& table, const std::string& name) {
  const auto* column = table.column(name);
  if (!column) throw ApiFailure::rest(400, "42703", "column " + table.name + "." + name + " does not exist");
  return *column;
}

std::vector<const TableColumn*> selectedColumns(const TableSchema& table, const std::string& select) {
  std::vector<const TableColumn*> columns;
  for (const auto& name : splitList(select)) {
    // "*" adds every column in schema order and may be mixed with names, so a column can appear
    // twice; answeredColumns drops the repeats.
    if (name == "*")
      for (const auto& column : table.columns) columns.push_back(&column);
    else
      columns.push_back(&knownColumn(table, name));
  }
  return columns;
}

RestRead::Sort sortOf(const TableSchema& table, const std::string& term) {
  const auto dot = term.find('.');
  // A term without a dot sorts ascending; "name.desc" sorts on name descending, and
  // "name.nullsfirst" is refused.
  const auto direction = dot == std::string::npos ? "asc" : term.substr(dot + 1);
  if (direction != "asc" && direction != "desc")
    throw ApiFailure::rest(400, "PGRST100", "failed to parse order (" + term + ")");
  return {&knownColumn(table, term.substr(0, dot)), direction == "asc"};
}

std::int64_t countOf(const std::string& name, const std::string& text) {
  std::int64_t count = -1;
  // The whole text must be a non-negative count: "10" passes, while "10x", "-1" and "" are
  // refused.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  if (error != std::errc() || end != text.data() + text.size() || count < 0)
    throw ApiFailure::rest(400, "PGRST100", "\"" + name + "\" is not a count of rows: " + text);
  return count;
}

// The selected columns once each, by name: the keys of an answered row in
// the order a JSON object of them is written.
std::vector<const TableColumn*> answeredColumns(const RestRead& read) {
  auto columns = read.columns;
  const auto byName = [](const TableColumn* a, const TableColumn* b) { return a->name < b->name; };
  // Sorting by name puts a column that was selected twice next to itself, and unique, which
  // compares the pointers, removes the second.
  std::sort(columns.begin(), columns.end(), byName);
  columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
  return columns;
}

// A text that the API answers as it is stored (a sync payload of tens of
// megabytes) goes from SQLite's buffer into the answer without a copy; any
// other value takes the way through a JSON value.
void appendAnsweredValue(const TableColumn& column, const StoredRow& row, int index, std::string& answer) {
  const auto text = row.text(index);
  // Text and real columns holding text are written as JSON strings directly; a number stored in
  // them, or a value of any other column type, goes through answeredValue.
  if (text && (column.type == ColumnType::text || column.type == ColumnType::real))
    appendJsonString(*text, answer);
  else
    appendJsonText(answeredValue(column, row.value(index)), answer);
}

// Where `id` is among the answered columns.
std::optional<int> idColumnOf(const std::vector<const TableColumn*>& columns) {
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (columns[i]->name == "id") return static_cast<int>(i);
  return std::nullopt;
}

// What names a paged read apart from its offset and limit, for a read in
// the order of its ids: an id is unique within its owner's rows, so the
// rows after a page are those beyond its last id.
std::optional<std::string> pagedReadShape(const TableSchema& table, const RestRead& read, const std::string& ownerId) {
  if (read.order.empty() || read.order.front().column->name != "id") return std::nullopt;
  // Filters are appended in the order they were given, so the same filters in another order make a
  // different shape and start without a cursor.
  std::string shape = table.name + "\n" + ownerId + (read.order.front().ascending ? "\nid.asc" : "\nid.desc");
  for (const auto& [column, value] : read.filters) shape += "\n" + column->name + "=" + value.dump();
  return shape;
}

std::string orderClause(const TableSchema& table, const RestRead& read) {
  std::string clause;
  std::vector<std::string> used;
  for (const auto& sort : read.order) {
    clause += (clause.empty() ? "" : ", ") + sort.column->name + (sort.ascending ? " ASC" : " DESC");
    used.push_back(sort.column->name);
  }
  // Key columns not already sorted on are appended, so rows with equal sort values still come in
  // one fixed order from page to page.
  for (const auto& key : table.key)
    if (std::find(used.begin(), used.end(), key) == used.end()) clause += (clause.empty() ? "" : ", ") + key;
  return " ORDER BY " + clause;
}

struct PageStatement {
  std::string sql;
  DevStore::Params params;
};

// The SELECT of one page: from the asked offset, or past `lastId` (the last
// id of the page before) when that is known.
PageStatement pageStatement(const TableSchema& table, const RestRead& read,
                            const std::vector<const TableColumn*>& columns, const std::string& ownerId,
                            const std::optional<std::string>& lastId) {
  PageStatement statement{.sql = "SELECT ", .params = {ownerId}};
  auto& sql = statement.sql;
  for (std::size_t i = 0; i < columns.size(); ++i) sql += (i ? ", " : "") + columns[i]->name;
  sql += " FROM " + table.name + " WHERE user_id = ?";
  for (const auto& [column, value] : read.filters) {
    sql += " AND " + column->name + " = ?";
    statement.params.push_back(value);
  }
  if (lastId) {
    sql += read.order.front().ascending ? " AND id > ?" : " AND id < ?";
    statement.params.push_back(*lastId);
  }
  sql += orderClause(table, read) + " LIMIT ? OFFSET ?";
  // SQLite reads a negative LIMIT as no limit, so a read without a limit answers every row.
  statement.params.push_back(read.limit.value_or(-1));
  // After a seek the offset is already covered by the id condition, so it becomes 0.
  statement.params.push_back(lastId ? 0 : read.offset.value_or(0));
  return statement;
}

}  // namespace

RestRead parseRestRead(const TableSchema& table, const httplib::Params& params) {
  RestRead read;
  bool selected = false;
  for (const auto& [name, value] : params) {
    if (name == "select") {
      read.columns = selectedColumns(table, value);
      selected = true;
    } else if (name == "order") {
      for (const auto& term : splitList(value)) read.order.push_back(sortOf(table, term));
    } else if (name == "offset") {
      read.offset = countOf(name, value);
    } else if (name == "limit") {
      read.limit = countOf(name, value);
    } else {
      const auto& column = knownColumn(table, name);
      if (!value.starts_with(kEquals))
        throw ApiFailure::rest(400, "PGRST100", "failed to parse filter (" + value + "): only eq. is served");
      read.filters.emplace_back(&column, filterValue(table, column, value.substr(kEquals.size())));
    }
  }
  if (!selected) read.columns = selectedColumns(table, "*");
  return read;
}

std::string runRestRead(DevStore& store, PageCursors& cursors, const TableSchema& table, const RestRead& read,
                        const std::string& ownerId) {
  const auto columns = answeredColumns(read);
  const auto idColumn = idColumnOf(columns);
  // Without id among the answered columns there is no last id to remember, so no cursor is used.
  const auto shape = idColumn ? pagedReadShape(table, read, ownerId) : std::nullopt;
  const auto mark = store.commitMark();
  const auto offset = read.offset.value_or(0);
  // For pages of 500, the first page ends at offset 500 with its last id; a request for offset 500
  // at the same mark seeks past that id with OFFSET 0.
  const auto lastId = shape ? cursors.lastIdBefore(*shape, offset, mark) : std::nullopt;
  const auto [sql, params] = pageStatement(table, read, columns, ownerId, lastId);
  std::string answer = "[";
  std::int64_t answered = 0;
  std::optional<std::string> lastAnsweredId;
  store.forEachRow(sql, params, [&](const StoredRow& row) {
    answer += answered++ == 0 ? "{" : ",{";
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (i) answer += ',';
      appendJsonString(columns[i]->name, answer);
      answer += ':';
      appendAnsweredValue(*columns[i], row, static_cast<int>(i), answer);
    }
    answer += '}';
    // row.text gives nullopt for an id stored as a number, which empties the remembered id so that
    // nothing is stored.
    if (idColumn) lastAnsweredId = row.text(*idColumn);
  });
  answer += ']';
  // An empty page remembers nothing; otherwise the end offset is the start plus the rows answered,
  // e.g. 500 + 500 = 1000.
  if (shape && lastAnsweredId) cursors.remember(*shape, offset + answered, std::move(*lastAnsweredId), mark);
  return answer;
}

}  // namespace vandrelle::devbackend
