/*
 * Checks commitMarkOf, which reads a SqlCommitMark from a session. Marks taken before and after
 * some work are compared to tell whether the database file may have changed. Each table case runs
 * one job between two marks on the same connection. The other test writes through a separate raw
 * sqlite3 handle on the same file.
 */
#include "platform/sql/sql_commit_mark.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <stdexcept>

#include "platform/sql/sql_connection.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/temp_data_home.h"

namespace vandrelle {
namespace {

using testkit::pumpWait;

constexpr const char* kCommitMarkSchema = "CREATE TABLE t(id INTEGER PRIMARY KEY, value)";

struct BetweenMarksCase {
  const char* name;
  std::function<void(SqlSession&)> job;
  bool moves;
};

// A read and an UPDATE whose WHERE matches no row must leave the mark as it is; every case that
// writes must move it.
const BetweenMarksCase kBetweenMarksCases[] = {
    {"a read", [](SqlSession& s) { s.query("SELECT * FROM t"); }, false},
    {"an insert of its own", [](SqlSession& s) { s.execute("INSERT INTO t(value) VALUES (1)"); }, true},
    {"a transaction of writes", [](SqlSession& s) {
       s.transaction([&] {
         s.execute("INSERT INTO t(value) VALUES (1)");
         s.execute("UPDATE t SET value = 2");
       });
     }, true},
    {"a DELETE without WHERE", [](SqlSession& s) { s.execute("DELETE FROM t"); }, true},
    // A false alarm at worst, never a missed write.
    {"a rolled-back transaction", [](SqlSession& s) {
       try {
         s.transaction([&] {
           s.execute("INSERT INTO t(value) VALUES (1)");
           throw std::runtime_error("undo");
         });
       } catch (const std::runtime_error&) {
       }
     }, true},
    {"an update that matches no row", [](SqlSession& s) { s.execute("UPDATE t SET value = 3 WHERE id = -1"); },
     false},
};

class SqlCommitMarkTest : public testing::Test {
 protected:
  SqlCommitMark mark() {
    // The mark is read on the connection through run and pumpWait, the same way the jobs run.
    return pumpWait(connection_.run([](SqlSession& session) { return commitMarkOf(session); }));
  }

  testkit::TempDirectory folder_;
  // Members start in declaration order, so folder_ exists before file_ takes its path, and file_
  // exists before connection_, whose first callback returns it.
  std::filesystem::path file_ = folder_.path() / "test.db";
  SqlConnection connection_{{[this] { return file_; }, [](SqlSession& s) { s.executeScript(kCommitMarkSchema); }}};
};

TEST_F(SqlCommitMarkTest, MovesWithEveryWriteOfTheConnectionAndNeverWithoutOne) {
  for (const auto& c : kBetweenMarksCases) {
    const auto before = mark();
    pumpWait(connection_.run([&](SqlSession& session) { c.job(session); }));
    EXPECT_EQ(c.moves, mark() != before) << c.name;
  }
}

// Another process's commit reaches this connection only through the file.
TEST_F(SqlCommitMarkTest, MovesWhenAnotherConnectionCommitsToTheFile) {
  const auto before = mark();
  sqlite3* other = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(file_.c_str(), &other));
  EXPECT_EQ(before, mark()) << "opening it writes nothing";
  // With no transaction open this insert commits at once, before the handle is closed.
  ASSERT_EQ(SQLITE_OK, sqlite3_exec(other, "INSERT INTO t(value) VALUES (1)", nullptr, nullptr, nullptr));
  sqlite3_close(other);
  EXPECT_NE(before, mark());
}

}  // namespace
}  // namespace vandrelle
