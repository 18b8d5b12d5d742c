/*
 * Tests AppDatabase on a store in a temporary data home: two statements queued together share one
 * opening, run in the order queued, and both see the finished schema; a new store file gets
 * owner-only permissions whatever the umask.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <mutex>
#include <string>
#include <vector>

#include "app/database/app_database.h"
#include "tests/support/temp_data_home.h"

namespace vandrelle {
namespace {

using testkit::TempDataHome;

struct Seen {
  int order;
  std::int64_t version;
  std::int64_t tables;
};

TEST(AppDatabase, StatementsIssuedAtOnceShareOneOpeningAndRunInOrder) {
  TempDataHome home;
  AppDatabase database(openConnection());
  std::mutex mutex;
  std::vector<int> order;
  // Each statement records its number under the mutex, then reads the schema version and the table
  // count its session sees.
  auto statement = [&](int number) {
    return [&, number](SqlSession& session) {
      {
        std::lock_guard lock(mutex);
        order.push_back(number);
      }
      return Seen{number, session.queryOne("PRAGMA user_version")->integer("user_version"),
                  session.queryOne("SELECT COUNT(*) AS n FROM sqlite_master WHERE type = 'table'")->integer("n")};
    };
  };

  // Both statements are queued before either is waited on, so both arrive while the connection is
  // still opening.
  auto first = database.run(statement(1));
  auto second = database.run(statement(2));
  const Seen a = first.wait();
  const Seen b = second.wait();

  EXPECT_EQ(1, database.connection().openCount());
  EXPECT_EQ((std::vector<int>{1, 2}), order);
  for (const Seen& seen : {a, b}) {
    // Version 11 with 10 tables shows that the schema step ran before either statement.
    EXPECT_EQ(11, seen.version) << "statement " << seen.order << " ran before the schema step";
    EXPECT_EQ(10, seen.tables) << "statement " << seen.order;
  }
}

TEST(AppDatabase, NewStoreFileIsPrivateWhateverTheUmask) {
  TempDataHome home;
  // A zero umask would leave a file world-readable unless the code sets its mode itself; the
  // previous umask is restored on both paths.
  const mode_t previous = ::umask(0);
  try {
    AppDatabase database(openConnection());
    database.run([](SqlSession& session) { session.queryOne("SELECT 1"); }).wait();
  } catch (...) {
    ::umask(previous);
    throw;
  }
  ::umask(previous);

  struct stat info {};
  ASSERT_EQ(0, ::stat((home.supportDirectory() / kDatabaseFileName).c_str(), &info));
  // Only the permission bits are compared, and they must be exactly 0600.
  EXPECT_EQ(0600u, info.st_mode & 07777);
}

}  // namespace
}  // namespace vandrelle
