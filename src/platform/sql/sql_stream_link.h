#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "platform/sql/sql_stream_watcher.h"
#include "platform/sql/sql_worker_job.h"

namespace vandrelle {

class SqlConnection;

// A query stream's way back to the connection that made it. The connection
// cuts the link when it closes; from then on every call does nothing, so a
// stream that outlives its connection stays silent instead of reaching freed
// memory.
//
// Threads: any. Owned jointly by the connection and its streams.
class SqlStreamLink {
 public:
  explicit SqlStreamLink(SqlConnection& connection) : connection_(&connection) {}
  SqlStreamLink(const SqlStreamLink&) = delete;
  SqlStreamLink& operator=(const SqlStreamLink&) = delete;

  void addWatcher(const std::shared_ptr<SqlStreamWatcher>& watcher);
  void removeWatcher(const SqlStreamWatcher* watcher);
  // Queues a stream run behind every issued job; false when the link is cut
  // or the connection no longer takes work. `mayGiveWay`: the run stops for
  // a job issued while it reads (SqlConnection). `abandoned`, when set,
  // says that nobody waits for the run any more: its statement then stops.
  bool queueRefresh(SqlWorkerJob run, bool mayGiveWay = true,
                    std::shared_ptr<const std::atomic<bool>> abandoned = nullptr);
  void cut();

 private:
  std::mutex mutex_;
  SqlConnection* connection_;  // guarded by mutex_; not owned, null once cut
};

}  // namespace vandrelle
