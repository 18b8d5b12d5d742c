/*
 * Tests SqlSession's statement handling on a fresh database per test. One test checks that bound
 * values come back with their exact types. Another checks that refused calls report a precise
 * SqlError and leave the table empty. A third checks that a statement can be queried again from
 * inside its own row callback.
 */
#include "platform/sql/sql_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sql/sql_error.h"
#include "tests/platform/sql/sql_test_connection.h"
#include "tests/support/main_loop_pump.h"

namespace vandrelle {
namespace {

using testkit::pumpWait;
using testkit::SqlTestConnection;

constexpr const char* kSessionSchema = "CREATE TABLE t(id INTEGER PRIMARY KEY, value, name TEXT NOT NULL DEFAULT '')";

TEST(SqlSession, BoundValuesComeBackWithTheirTypes) {
  SqlTestConnection connection(kSessionSchema);
  // -9007199254740993 is -(2^53 + 1), which a double cannot hold, so it checks that integers are
  // not routed through double. The 7-byte string has an embedded NUL, so it checks binding by
  // length. NULL and empty text must stay distinct.
  const std::vector<SqlValue> values = {SqlValue(std::int64_t{-9007199254740993}), SqlValue(0.1),
                                        SqlValue(std::string("caf\xC3\xA9\0x", 7)), SqlValue(nullptr),
                                        SqlValue(std::string())};
  auto read = pumpWait(connection->run([&](SqlSession& s) {
    for (const auto& value : values) s.execute("INSERT INTO t(value) VALUES (?)", {value});
    std::vector<SqlValue> back;
    s.forEach("SELECT value FROM t ORDER BY id", {}, [&](const SqlRow& row) { back.push_back(row.at(0)); });
    return back;
  }));
  EXPECT_EQ(values, read);
}

struct RefusedCase {
  const char* name;
  const char* sql;
  std::vector<SqlValue> params;
  const char* message;
};

// The first four messages come from the session's own checks. The constraint and syntax messages
// are the engine's text, passed through unchanged.
const RefusedCase kRefusedCases[] = {
    {"two statements in one call", "INSERT INTO t(value) VALUES (1); DELETE FROM t", {},
     "More than one SQL statement in \"INSERT INTO t(value) VALUES (1); DELETE FROM t\""},
    {"too few values", "INSERT INTO t(value, name) VALUES (?, ?)", {SqlValue(std::int64_t{1})},
     "\"INSERT INTO t(value, name) VALUES (?, ?)\" takes 2 values, not 1"},
    {"too many values", "INSERT INTO t(value) VALUES (?)", {SqlValue(1.0), SqlValue(2.0)},
     "\"INSERT INTO t(value) VALUES (?)\" takes 1 values, not 2"},
    {"no statement at all", "  ", {}, "No SQL statement in \"  \""},
    {"a constraint", "INSERT INTO t(value, name) VALUES (1, NULL)", {}, "NOT NULL constraint failed: t.name"},
    {"a syntax error", "INSERT INTO", {}, "incomplete input"},
};

TEST(SqlSession, RefusesWhatItCannotRunWithoutRunningAnyOfIt) {
  for (const auto& c : kRefusedCases) {
    SqlTestConnection connection(kSessionSchema);
    // The message stays empty if no SqlError is thrown, so the comparison fails and shows "".
    std::string message;
    try {
      pumpWait(connection->run([&](SqlSession& s) { s.execute(c.sql, c.params); }));
    } catch (const SqlError& error) {
      message = error.what();
    }
    EXPECT_EQ(c.message, message) << c.name;
    // Zero rows shows that nothing ran, not even the first of the two statements.
    EXPECT_EQ(0, connection.count("t")) << c.name;
  }
}

TEST(SqlSession, SameStatementRunsAgainInsideItsOwnRowCallback) {
  SqlTestConnection connection(kSessionSchema);
  auto pairs = pumpWait(connection->run([](SqlSession& s) {
    s.executeScript("INSERT INTO t(value) VALUES (1), (2)");
    constexpr const char* kSql = "SELECT value FROM t WHERE value >= ? ORDER BY value";
    std::vector<std::pair<std::int64_t, std::size_t>> seen;
    s.forEach(kSql, {SqlValue(std::int64_t{1})}, [&](const SqlRow& row) {
      const auto from = row.integer("value");
      // The same SQL text is queried while `forEach` is still stepping through it, so the active
      // statement must not be reused. From 1, values 1 and 2 match, giving {1,2}; from 2, only 2
      // matches, giving {2,1}.
      seen.emplace_back(from, s.query(kSql, {SqlValue(from)}).size());
    });
    return seen;
  }));
  EXPECT_EQ((std::vector<std::pair<std::int64_t, std::size_t>>{{1, 2}, {2, 1}}), pairs);
}

}  // namespace
}  // namespace vandrelle
