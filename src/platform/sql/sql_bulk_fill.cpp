#include "platform/sql/sql_bulk_fill.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace vandrelle {
namespace {

// An index made by CREATE INDEX: its name and the text that made it.
struct NamedIndex {
  std::string name;
  std::string statement;
};

std::vector<NamedIndex> namedIndexes(SqlSession& session) {
  std::vector<NamedIndex> indexes;
  for (auto& row : session.query("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"))
    indexes.push_back({row.text("name"), row.text("sql")});
  return indexes;
}

std::string quotedName(const std::string& name) {
  std::string quoted = "\"";
  for (const char c : name) quoted += c == '"' ? "\"\"" : std::string(1, c);
  return quoted + "\"";
}

void setCacheSize(SqlSession& session, std::int64_t size) {
  session.execute("PRAGMA cache_size = " + std::to_string(size));
}

void fillWithoutIndexes(SqlSession& session, const std::function<void()>& fill) {
  const auto indexes = namedIndexes(session);
  for (const auto& index : indexes) session.execute("DROP INDEX " + quotedName(index.name));
  fill();
  for (const auto& index : indexes) session.execute(index.statement);
}

}  // namespace

void fillInBulk(SqlSession& session, const std::function<void()>& fill) {
  if (!session.inTransaction()) throw std::logic_error("A bulk fill must run inside a transaction");
  const auto cacheSize = session.queryOne("PRAGMA cache_size")->integer("cache_size");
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
