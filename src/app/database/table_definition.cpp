/*
 * Implements the shared table description. The constructor checks the column count and resolves
 * the primary key. The integrity check turns the carried and null column masks into failures or an
 * InvalidDataError. Statement texts are built lazily and cached per operation and column mask
 * under a mutex.
 */
#include "app/database/table_definition.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "app/database/data_errors.h"
#include "app/database/field_traits.h"

namespace vandrelle {
TableDefinition::TableDefinition(std::string name, std::vector<Column> columns, std::vector<std::string> primaryKey)
    : name_(std::move(name)), columns_(std::move(columns)) {
  // ColumnMask has one bit per column in a 64-bit word, so a 65th column would have no bit.
  if (columns_.size() > 64) throw std::logic_error("Table " + name_ + " has more than 64 columns");
  for (auto& column : columns_) column.table_ = name_;
  for (const auto& key : primaryKey) {
    auto found = std::find_if(columns_.begin(), columns_.end(), [&](const Column& c) { return c.name() == key; });
    if (found == columns_.end()) throw std::logic_error("Primary key " + key + " is not a column of " + name_);
    // Pointers into columns_ stay valid because the vector is not resized after this and the class
    // cannot be copied.
    primaryKey_.push_back(&*found);
  }
}

// A linear search by getter name, not SQL name; the first match wins.
const Column& TableDefinition::column(std::string_view getter) const {
  for (const auto& column : columns_)
    if (column.getter() == getter) return column;
  throw std::out_of_range("Table " + name_ + " has no column " + std::string(getter));
}

// For a table t with columns id and name and key id this gives CREATE TABLE IF NOT EXISTS "t"
// (definition of id, definition of name, PRIMARY KEY ("id"));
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

std::vector<TableDefinition::IntegrityFailure> TableDefinition::integrityFailures(ColumnMask carried,
                                                                                  ColumnMask nulls,
                                                                                  bool isInsert) const {
  std::vector<IntegrityFailure> failures;
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    const Column& column = columns_[i];
    // A carried NULL in a non-null column is reported before the required check, so a column
    // yields at most one failure; updates (isInsert false) skip the required check.
    if ((nulls & bit(i)) && !column.nullable()) {
      failures.push_back({&column, "This column is not nullable and doesn't have a default value. "
                                   "Null fields thus can't be inserted."});
    } else if (!(carried & bit(i)) && isInsert && column.required()) {
      failures.push_back({&column, "This value was required, but isn't present"});
    }
  }
  return failures;
}

void TableDefinition::checkIntegrity(ColumnMask carried, ColumnMask nulls, bool isInsert,
                                     const std::function<std::string()>& textForm) const {
  const auto failures = integrityFailures(carried, nulls, isInsert);
  // textForm runs only when something failed, so a passing write never builds the row's text.
  if (failures.empty()) return;
  std::string message = "Sorry, " + textForm() + " cannot be used for that because: \n";
  for (const auto& failure : failures) message += "\u2022 " + failure.column->getter() + ": " + failure.text + "\n";
  throw InvalidDataError(message);
}

const std::string& TableDefinition::statement(Statement kind, ColumnMask columns) const {
  std::lock_guard lock(statementsMutex_);
  // try_emplace adds an empty entry on first use, and the text is built while the lock is held, so
  // two threads never build the same entry. Map nodes never move, so the returned reference
  // outlives the lock.
  auto [entry, added] = statements_.try_emplace({kind, columns});
  if (added) entry->second = buildStatement(kind, columns);
  return entry->second;
}

std::string TableDefinition::buildStatement(Statement kind, ColumnMask columns) const {
  const std::string table = "\"" + name_ + "\"";
  std::vector<std::string> names;
  // Names follow column order: mask 0b101 over columns id, name, amount gives "id", "amount", and
  // an Insert becomes INSERT INTO "t" ("id", "amount") VALUES (?, ?).
  for (std::size_t i = 0; i < columns_.size(); ++i)
    if (columns & bit(i)) names.push_back("\"" + columns_[i].name() + "\"");
  auto joined = [&](const char* after) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) text += (i > 0 ? ", " : "") + names[i] + after;
    return text;
  };
  switch (kind) {
    case Statement::Insert:
    case Statement::InsertOrReplace: {
      std::string placeholders;
      for (std::size_t i = 0; i < names.size(); ++i) placeholders += i > 0 ? ", ?" : "?";
      return std::string(kind == Statement::Insert ? "INSERT INTO " : "INSERT OR REPLACE INTO ") + table + " (" +
             joined("") + ") VALUES (" + placeholders + ")";
    }
    case Statement::Update:
      return "UPDATE " + table + " SET " + joined(" = ?");
    case Statement::UpdateById:
      // The id placeholder comes after every SET placeholder, so the id is bound last.
      return "UPDATE " + table + " SET " + joined(" = ?") + " WHERE \"id\" = ?";
    case Statement::DeleteById:
      return "DELETE FROM " + table + " WHERE \"id\" = ?";
    case Statement::DeleteAll:
      return "DELETE FROM " + table;
    case Statement::SelectAll:
      break;
  }
  return "SELECT * FROM " + table;
}

std::size_t TableDefinition::hashCode() const {
  // Hashes only the name, matching operator==, which compares names.
  const std::size_t nameHash = std::hash<std::string>()(name_);
  return combineHash(nameHash, nameHash);
}

}  // namespace vandrelle
