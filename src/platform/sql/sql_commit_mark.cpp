/*
 * Reads both counters through the session's own handle, so a mark compares only with another taken
 * through the same connection.
 */
#include "platform/sql/sql_commit_mark.h"

#include <sqlite3.h>

namespace vandrelle {

SqlCommitMark commitMarkOf(SqlSession& session) {
  return SqlCommitMark{.ownChanges = sqlite3_total_changes64(session.handle()),
                       .dataVersion = session.queryOne("PRAGMA data_version")->integer("data_version")};
}

}  // namespace vandrelle
