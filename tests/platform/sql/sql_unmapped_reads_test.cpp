/*
 * Tests `writeWithoutMappedReads`. Inside a transaction with a 1 MiB mmap_size set, the wrapped
 * write sees mmap_size 0. Afterwards mmap_size is back at 1 MiB whether the write returned or
 * threw. A throw still rolls the transaction back.
 */
#include "platform/sql/sql_unmapped_reads.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/platform/sql/sql_test_connection.h"
#include "tests/support/main_loop_pump.h"

namespace vandrelle {
namespace {

using testkit::pumpWait;
using testkit::SqlTestConnection;

// 1 << 20 bytes, that is 1 MiB.
constexpr std::int64_t kMapBytes = 1 << 20;

std::int64_t mapSize(SqlSession& session) { return session.queryOne("PRAGMA mmap_size")->integer("mmap_size"); }

struct Seen {
  std::int64_t during = -1, after = -1, rows = -1;
};

TEST(SqlUnmappedReads, TheWriteRunsUnmappedAndTheMapComesBackWhetherItReturnsOrThrows) {
  // The same steps run once with the write returning and once with it throwing.
  for (const bool fails : {false, true}) {
    SqlTestConnection connection("CREATE TABLE t(id INTEGER PRIMARY KEY, v TEXT)");
    const auto seen = pumpWait(connection->run([fails](SqlSession& s) {
      Seen seen;
      s.execute("PRAGMA mmap_size = " + std::to_string(kMapBytes));
      try {
        // The exception passes out of both `writeWithoutMappedReads` and `transaction` and is
        // caught here. The row count then shows whether the insert was rolled back: 0 rows when it
        // fails, 2 when it returns.
        s.transaction([&] {
          writeWithoutMappedReads(s, [&] {
            s.execute("INSERT INTO t(v) VALUES ('a'), ('b')");
            // Read inside the wrapped callback, where the map must be off.
            seen.during = mapSize(s);
            if (fails) throw std::runtime_error("the write fails");
          });
        });
      } catch (const std::runtime_error&) {
      }
      seen.after = mapSize(s);
      seen.rows = s.queryOne("SELECT COUNT(*) AS n FROM t")->integer("n");
      return seen;
    }));
    EXPECT_EQ(0, seen.during) << (fails ? "failing" : "returning");
    EXPECT_EQ(kMapBytes, seen.after) << (fails ? "failing" : "returning");
    EXPECT_EQ(fails ? 0 : 2, seen.rows) << (fails ? "failing" : "returning");
  }
}

}  // namespace
}  // namespace vandrelle
