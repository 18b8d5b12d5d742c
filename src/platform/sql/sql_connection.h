#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "platform/async/stream.h"
#include "platform/async/task.h"
#include "platform/sql/sql_query_stream.h"
#include "platform/sql/sql_session.h"
#include "platform/sql/sql_stream_link.h"
#include "platform/sql/sql_stream_watcher.h"
#include "platform/sql/sql_worker_job.h"

struct sqlite3;

namespace vandrelle {

// One SQLite connection owned by one worker thread.
//
// Jobs reach the worker through a FIFO queue and run one at a time in the
// order issued; each receives the SqlSession. The file is opened lazily by the
// first job: `locateFile` names it (a failure there is remembered and fails
// every later job), SQLite opens it (a failure there fails that job only; the
// next job tries again), then `prepare` runs once (creation and migration; a
// failure there is remembered, except SQLITE_BUSY or SQLITE_LOCKED: another
// connection held the file longer than the busy time-out, and the next job
// opens and prepares again). Jobs issued meanwhile wait for the opening.
// Every handle waits up to `busyTimeout` for a lock another connection or
// process holds, so several connections share one file through SQLite's own
// locking. A statement that still meets the lock is stepped again while
// nothing of it has taken effect (SqlSession), for up to `lockWaitLimit` in
// all: a write beside another instance's long import waits for it instead
// of failing after the busy time-out.
//
// After each job, the tables changed by what it committed (update hook plus
// SqlSession::markChanged) make every watching query stream run again. The
// hook misses a DELETE without WHERE, DROP TABLE and changes to WITHOUT ROWID
// tables: the job marks those. Stream runs wait behind every issued job (see
// SqlQueryStream), and a run under way gives way to a job issued meanwhile:
// its statement stops within a thousand SQLite steps (a progress handler,
// set only while a stream runs) and the stream runs again behind the job,
// whose commit would make its result old anyway. So a write issued while the
// full list of 100,000 transactions is read waits a fraction of a
// millisecond, not the whole read. A stream held back that way for long
// queues a run that does not give way (SqlQueryStream). A run whose stream
// nobody listens to any more stops the same way, given way or not: a list
// left for a newer search's is not read to its end before the newer one.
//
// A job must not wait on another job of the same connection (it would wait
// for itself); it calls its helpers with the session it was given.
//
// Closing: `close()` (the destructor calls it) runs every job already issued,
// including those issued while it drains, then closes the handle and joins
// the worker; stream runs not yet started are dropped, and the streams go
// silent (they may outlive the connection). A job issued after the worker
// finished fails with an SqlError saying the connection is closed. Results
// and stream values of the drained jobs reach the main loop only if it is
// still installed (MainLoop drops them otherwise). Call `close` at
// application quit, before the objects the jobs use go away; never from a job.
//
// Threads: `run`, `watch` and `close` from any thread but the worker; stream
// listeners on the main loop.
class SqlConnection {
 public:
  struct Options {
    std::function<std::filesystem::path()> locateFile;
    std::function<void(SqlSession&)> prepare;  // may be empty
    std::chrono::milliseconds busyTimeout{5000};
    std::chrono::milliseconds lockWaitLimit{std::chrono::minutes(2)};
  };

  explicit SqlConnection(Options options);
  ~SqlConnection();
  SqlConnection(const SqlConnection&) = delete;
  SqlConnection& operator=(const SqlConnection&) = delete;

  // Queues `job` and returns its outcome. `job(SqlSession&)` runs on the worker.
  template <class F>
  auto run(F job) -> Task<std::invoke_result_t<F&, SqlSession&>> {
    using R = std::invoke_result_t<F&, SqlSession&>;
    typename Task<R>::Promise promise;
    const bool queued = enqueue([promise, job = std::move(job)](SqlSession* session,
                                                                std::exception_ptr openError) mutable {
      if (openError) {
        promise.setException(openError);
      } else {
        promise.settleWith([&] { return job(*session); });
      }
    });
    if (!queued) promise.setException(closedError());
    return promise.task();
  }

  // A stream of `query`'s result, mapped on the worker (see SqlQueryStream).
  template <class T>
  Stream<T> watch(std::set<std::string> tables, std::function<T(SqlSession&)> query) {
    return Stream<T>(std::make_shared<SqlQueryStream<T>>(link_, std::move(tables), std::move(query)));
  }

  // Runs the issued jobs, closes the handle and joins the worker; see above.
  // Later calls do nothing.
  void close();

  // Number of times the file was opened by SQLite (for tests).
  int openCount() const { return openCount_.load(); }

 private:
  friend class SqlSession;
  friend class SqlStreamLink;

  bool enqueue(SqlWorkerJob job);
  bool enqueueRefresh(SqlWorkerJob run, bool mayGiveWay, std::shared_ptr<const std::atomic<bool>> abandoned);
  static std::exception_ptr closedError();
  void workLoop();
  // Worker; false once closed and drained. `isRefresh`: a stream's run.
  bool nextJob(SqlWorkerJob& job, bool& isRefresh);
  void runRefresh(SqlWorkerJob& run, std::exception_ptr openError);  // worker
  static int onProgress(void* self);
  std::exception_ptr ensureOpen();  // worker
  void closeHandle();                // worker
  void publishCommittedChanges();    // worker
  void addWatcher(const std::shared_ptr<SqlStreamWatcher>& watcher);
  void removeWatcher(const SqlStreamWatcher* watcher);
  void recordChange(const std::string& table);  // worker, from the update hook
  void markChanged(const std::string& table);   // worker, from SqlSession
  static void onUpdate(void* self, int op, const char* database, const char* table, long long rowid);
  static int onCommit(void* self);
  static void onRollback(void* self);

  Options options_;
  std::atomic<int> openCount_{0};
  std::shared_ptr<SqlStreamLink> link_;

  // Worker-owned state.
  sqlite3* db_ = nullptr;
  std::unique_ptr<SqlSession> session_;
  std::exception_ptr failure_;            // remembered opening failure
  std::set<std::string> pendingChanges_;  // changed in the open transaction
  std::set<std::string> committedChanges_;
  std::shared_ptr<const std::atomic<bool>> runAbandoned_;  // the stream run under way: nobody listens any more

  std::mutex watchersMutex_;
  std::vector<std::weak_ptr<SqlStreamWatcher>> watchers_;  // guarded by watchersMutex_

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<SqlWorkerJob> jobs_;       // guarded by mutex_: issued by callers
  struct Refresh {
    SqlWorkerJob run;
    bool mayGiveWay = true;
    std::shared_ptr<const std::atomic<bool>> abandoned;  // may be null
  };
  std::deque<Refresh> refreshes_;       // guarded by mutex_: stream runs, after every issued job
  bool stopping_ = false;               // guarded by mutex_
  bool finished_ = false;               // guarded by mutex_: the worker takes no more work
  bool refreshRunning_ = false;         // guarded by mutex_: a stream's run that may give way is under way
  std::atomic<bool> refreshGivesWay_{false};  // set under mutex_: a job came while a stream runs
  std::thread worker_;
};

}  // namespace vandrelle
