/*
 * Checks fillInBulk, which runs a writing callback inside an open transaction. During the callback
 * the non-unique indexes are gone and the page cache is enlarged. Afterwards those indexes are
 * built again from their stored CREATE text and cache_size is put back. The tests compare
 * sqlite_master snapshots from before and after, and read the index list and cache size from
 * inside the callback. They also cover a failing fill, a call outside a transaction and a row that
 * breaks a unique index.
 */
#include "platform/sql/sql_bulk_fill.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/platform/sql/sql_test_connection.h"
#include "tests/support/main_loop_pump.h"

namespace vandrelle {
namespace {

using testkit::pumpWait;
using testkit::SqlTestConnection;

// Index names with quotes and spaces, plus IF NOT EXISTS, make any rebuild that does not reuse the
// stored text exactly show up in the schema comparison.
constexpr const char* kBulkFillSchema =
    "CREATE TABLE t(id TEXT PRIMARY KEY, day TEXT, kind TEXT);"
    "CREATE INDEX \"idx \"\"day\"\"\" ON t (day);"
    "CREATE INDEX IF NOT EXISTS idx_kind ON t (kind, day);"
    "CREATE UNIQUE INDEX idx_day_kind_once ON t (day, kind, id)";

// What the schema holds, every entry with the text that made it, in a
// stable order.
std::vector<std::string> schemaOf(SqlSession& session) {
  std::vector<std::string> entries;
  // Automatic indexes have no sql in sqlite_master, hence the coalesce to an empty string.
  for (auto& row :
       session.query("SELECT type, name, tbl_name, coalesce(sql, '') AS sql FROM sqlite_master ORDER BY type, name"))
    entries.push_back(row.text("type") + " " + row.text("name") + " " + row.text("tbl_name") + " " +
                      row.text("sql"));
  return entries;
}

std::int64_t cacheSize(SqlSession& session) { return session.queryOne("PRAGMA cache_size")->integer("cache_size"); }

std::vector<std::string> indexNames(SqlSession& session) {
  std::vector<std::string> names;
  for (auto& row : session.query("SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY name"))
    names.push_back(row.text("name"));
  return names;
}

// 7919 shares no factor with the counts used here (10, 50, 1000), so i * 7919 % count visits every
// value once and the ids are distinct but out of order. Kind is a for every third row, which is
// 334 of 1000.
void insertRows(SqlSession& session, int count) {
  for (int i = 0; i < count; ++i)
    session.execute("INSERT INTO t VALUES (?, ?, ?)", {SqlValue("row-" + std::to_string(i * 7919 % count)),
                                                       SqlValue("2024-01-" + std::to_string(1 + i % 28)),
                                                       SqlValue(i % 3 == 0 ? "a" : "b")});
}

TEST(SqlBulkFill, TheRowsGoInWithTheIndexesBuiltAgainFromTheirOwnTextAndTheCacheAsItWas) {
  SqlTestConnection connection(kBulkFillSchema);
  struct Seen {
    std::vector<std::string> before, after;
    std::int64_t cacheDuring = 0, cacheAfter = 0;
    std::vector<std::string> indexesDuring;
    std::string integrity;
    std::int64_t kindA = 0;
  };
  const auto seen = pumpWait(connection->run([](SqlSession& s) {
    Seen seen;
    // A cache size other than the default shows that the value found before the fill is the one
    // restored.
    s.execute("PRAGMA cache_size = 321");
    seen.before = schemaOf(s);
    s.transaction([&] {
      fillInBulk(s, [&] {
        seen.cacheDuring = cacheSize(s);
        seen.indexesDuring = indexNames(s);
        insertRows(s, 1000);
      });
    });
    seen.after = schemaOf(s);
    seen.cacheAfter = cacheSize(s);
    seen.integrity = s.queryOne("PRAGMA integrity_check")->text("integrity_check");
    // INDEXED BY makes SQLite fail the query if idx_kind is missing, so this shows the index was
    // built again and holds the rows.
    seen.kindA = s.queryOne("SELECT COUNT(*) AS n FROM t INDEXED BY idx_kind WHERE kind = 'a'")->integer("n");
    return seen;
  }));
  EXPECT_EQ(seen.before, seen.after);
  // A negative cache_size is read by SQLite as a size in KiB.
  EXPECT_EQ(-kBulkFillCacheKiB, seen.cacheDuring);
  // The key's and the unique index stay.
  EXPECT_EQ((std::vector<std::string>{"idx_day_kind_once", "sqlite_autoindex_t_1"}), seen.indexesDuring);
  EXPECT_EQ(321, seen.cacheAfter);
  EXPECT_EQ("ok", seen.integrity);
  EXPECT_EQ(334, seen.kindA);
  EXPECT_EQ(1000, connection.count("t"));
}

TEST(SqlBulkFill, AFailingFillRollsBackWithItsTransactionAndLeavesTheIndexesAndCache) {
  SqlTestConnection connection(kBulkFillSchema);
  struct Seen {
    std::vector<std::string> before, after;
    std::string error;
    std::int64_t cacheAfter = 0;
  };
  const auto seen = pumpWait(connection->run([](SqlSession& s) {
    Seen seen;
    // These ten rows are committed before the fill, so they are what the rollback returns to.
    insertRows(s, 10);
    seen.before = schemaOf(s);
    try {
      s.transaction([&] {
        fillInBulk(s, [&] {
          s.execute("DELETE FROM t");
          insertRows(s, 50);
          throw std::runtime_error("row 51 is refused");
        });
      });
    } catch (const std::runtime_error& error) {
      seen.error = error.what();
    }
    seen.after = schemaOf(s);
    seen.cacheAfter = cacheSize(s);
    return seen;
  }));
  EXPECT_EQ("row 51 is refused", seen.error);
  EXPECT_EQ(seen.before, seen.after);
  EXPECT_EQ(-2000, seen.cacheAfter);  // SQLite's default
  EXPECT_EQ(10, connection.count("t"));
}

TEST(SqlBulkFill, OutsideATransactionItRefusesBeforeDroppingAnything) {
  SqlTestConnection connection(kBulkFillSchema);
  const auto outcome = pumpWait(connection->run([](SqlSession& s) {
    bool filled = false;
    std::string error;
    try {
      fillInBulk(s, [&] { filled = true; });
    } catch (const std::logic_error& refused) {
      error = refused.what();
    }
    // Four indexes means the three created and the key's automatic one were all left in place.
    return std::make_tuple(filled, error, indexNames(s).size());
  }));
  EXPECT_FALSE(std::get<0>(outcome));
  EXPECT_EQ("A bulk fill must run inside a transaction", std::get<1>(outcome));
  EXPECT_EQ(4u, std::get<2>(outcome));
}

// A transaction may go on after a failed fill and commit what it holds:
// the store keeps every index all the same.
TEST(SqlBulkFill, ARowThatBreaksAUniqueIndexIsRefusedAsItGoesInAndTheIndexesAreBuiltAgain) {
  SqlTestConnection connection(
      "CREATE TABLE u(id INTEGER PRIMARY KEY, code TEXT, day TEXT);"
      "CREATE UNIQUE INDEX idx_code ON u (code);"
      "CREATE INDEX idx_day ON u (day)");
  struct Seen {
    std::vector<std::string> before, after;
    std::string refused;
    std::string integrity;
  };
  const auto seen = pumpWait(connection->run([](SqlSession& s) {
    Seen seen;
    seen.before = schemaOf(s);
    s.transaction([&] {
      try {
        fillInBulk(s, [&] {
          // The second b breaks idx_code at once because unique indexes stay during the fill. The
          // exception is caught inside the transaction, which then commits a, b and c.
          for (const char* code : {"a", "b", "c", "b"})
            s.execute("INSERT INTO u(code, day) VALUES (?, '2024-01-01')", {SqlValue(code)});
        });
      } catch (const std::exception& error) {
        seen.refused = error.what();
      }
    });
    seen.after = schemaOf(s);
    seen.integrity = s.queryOne("PRAGMA integrity_check")->text("integrity_check");
    return seen;
  }));
  EXPECT_NE(std::string::npos, seen.refused.find("UNIQUE constraint failed: u.code")) << seen.refused;
  EXPECT_EQ(seen.before, seen.after);
  EXPECT_EQ("ok", seen.integrity);
  EXPECT_EQ(3, connection.count("u"));
}

}  // namespace
}  // namespace vandrelle
