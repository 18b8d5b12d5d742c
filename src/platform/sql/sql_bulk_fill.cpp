/*
 * Drops the non-unique indexes made by CREATE INDEX, runs the fill, then executes their saved
 * CREATE text again, also when the fill throws; fillInBulk wraps all this in a larger page cache
 * and sets the old cache size back either way.
 */
#include "platform/sql/sql_bulk_fill.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace vandrelle {
namespace {

// An index that a fill may drop: its name and the text that made it.
struct RebuildableIndex {
  std::string name;
  std::string statement;
};

std::vector<RebuildableIndex> rebuildableIndexes(SqlSession& session) {
  std::vector<RebuildableIndex> indexes;
  // SQLite stores no sql text for the indexes it makes for UNIQUE or PRIMARY KEY constraints, so
  // they are skipped; the subquery also skips those made by CREATE UNIQUE INDEX.
  for (auto& row : session.query(
           "SELECT name, sql FROM sqlite_master AS m WHERE type = 'index' AND sql IS NOT NULL"
           " AND NOT (SELECT \"unique\" FROM pragma_index_list(m.tbl_name) AS l WHERE l.name = m.name)"))
    indexes.push_back({row.text("name"), row.text("sql")});
  return indexes;
}

std::string quotedName(const std::string& name) {
  std::string quoted = "\"";
  // Each double quote is doubled: the name a"b becomes "a""b".
  for (const char c : name) quoted += c == '"' ? "\"\"" : std::string(1, c);
  return quoted + "\"";
}

void build(SqlSession& session, const std::vector<RebuildableIndex>& indexes) {
  for (const auto& index : indexes) session.execute(index.statement);
}

void fillWithoutIndexes(SqlSession& session, const std::function<void()>& fill) {
  const auto indexes = rebuildableIndexes(session);
  for (const auto& index : indexes) session.execute("DROP INDEX " + quotedName(index.name));
  try {
    fill();
  } catch (...) {
    build(session, indexes);
    throw;
  }
  build(session, indexes);
}

void setCacheSize(SqlSession& session, std::int64_t size) {
  session.execute("PRAGMA cache_size = " + std::to_string(size));
}

}  // namespace

void fillInBulk(SqlSession& session, const std::function<void()>& fill) {
  if (!session.inTransaction()) throw std::logic_error("A bulk fill must run inside a transaction");
  // The old value is kept as read, positive (pages) or negative (KiB), and set back unchanged.
  const auto cacheSize = session.queryOne("PRAGMA cache_size")->integer("cache_size");
  // A negative cache_size counts KiB: -262144 asks for 256 MiB.
  setCacheSize(session, -kBulkFillCacheKiB);
  try {
    fillWithoutIndexes(session, fill);
  } catch (...) {
    setCacheSize(session, cacheSize);
    throw;
  }
  setCacheSize(session, cacheSize);
}

}  // namespace vandrelle
