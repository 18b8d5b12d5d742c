/*
 * Forwards each stream call to the connection while holding mutex_, so cut() cannot clear the
 * pointer in the middle of a call; after cut() every call finds null and does nothing.
 */
#include "platform/sql/sql_stream_link.h"

#include "platform/sql/sql_connection.h"

namespace vandrelle {

void SqlStreamLink::addWatcher(const std::shared_ptr<SqlStreamWatcher>& watcher) {
  std::lock_guard lock(mutex_);
  if (connection_) connection_->addWatcher(watcher);
}

void SqlStreamLink::removeWatcher(const SqlStreamWatcher* watcher) {
  std::lock_guard lock(mutex_);
  if (connection_) connection_->removeWatcher(watcher);
}

bool SqlStreamLink::queueRefresh(SqlWorkerJob run, bool mayGiveWay,
                                 std::shared_ptr<const std::atomic<bool>> abandoned) {
  std::lock_guard lock(mutex_);
  // A cut link returns false without queuing anything.
  return connection_ && connection_->enqueueRefresh(std::move(run), mayGiveWay, std::move(abandoned));
}

void SqlStreamLink::cut() {
  std::lock_guard lock(mutex_);
  connection_ = nullptr;
}

}  // namespace vandrelle
