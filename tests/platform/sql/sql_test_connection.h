#pragma once

#include <string>

#include "platform/sql/sql_connection.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/temp_data_home.h"

namespace vandrelle::testkit {

// Whether a test connection waits for the disk at each commit. A test that
// issues thousands of jobs turns the syncs off: what it checks is the order
// and outcome of the jobs, not that they survive a power cut.
enum class DiskSyncs { on, off };

// A connection to a fresh database file in a temporary folder, created with
// `schema` by its opening step.
class SqlTestConnection {
 public:
  explicit SqlTestConnection(std::string schema, DiskSyncs syncs = DiskSyncs::on)
      : connection_({[this] { return folder_.path() / "test.db"; },
                     [schema = std::move(schema), syncs](SqlSession& session) {
                       if (syncs == DiskSyncs::off) session.execute("PRAGMA synchronous = OFF");
                       session.executeScript(schema);
                     }}) {}

  SqlConnection& operator*() { return connection_; }
  SqlConnection* operator->() { return &connection_; }

  // The number of rows in `table`, read through the worker.
  std::int64_t count(const std::string& table) {
    return pumpWait(connection_.run([table](SqlSession& session) {
      return session.queryOne("SELECT COUNT(*) AS n FROM " + table)->integer("n");
    }));
  }

 private:
  TempDirectory folder_;
  SqlConnection connection_;
};

}  // namespace vandrelle::testkit
