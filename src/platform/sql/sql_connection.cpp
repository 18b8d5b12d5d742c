/*
 * Runs queued work on one worker thread that owns the SQLite handle. Callers feed two queues under
 * mutex_: jobs_ through enqueue and stream runs through enqueueRefresh, and nextJob takes a
 * waiting job before any run. Each turn of workLoop opens the file lazily in ensureOpen, runs the
 * work, rolls back a transaction left open, then hands the tables its commits changed to the
 * watchers of those tables. The update, commit and rollback hooks gather those tables.
 */
#include "platform/sql/sql_connection.h"

#include <sqlite3.h>

#include <algorithm>
#include <system_error>

#include "platform/sql/sql_error.h"

namespace vandrelle {

SqlConnection::SqlConnection(Options options)
    : options_(std::move(options)), link_(std::make_shared<SqlStreamLink>(*this)) {
  // Started last, in the body, so the worker sees every member already built.
  worker_ = std::thread([this] { workLoop(); });
}

SqlConnection::~SqlConnection() { close(); }

void SqlConnection::close() {
  link_->cut();
  {
    std::lock_guard lock(mutex_);
    // The worker still drains jobs_ after this; a second close finds the worker already joined and
    // returns.
    stopping_ = true;
  }
  wake_.notify_one();
  if (worker_.joinable()) worker_.join();
}

bool SqlConnection::enqueue(SqlWorkerJob job) {
  {
    std::lock_guard lock(mutex_);
    // Tested against finished_, not stopping_, so a job issued while close drains still runs.
    if (finished_) return false;
    jobs_.push_back(std::move(job));
    // Only a run that may give way is flagged; onProgress reads the flag and stops its statement.
    if (refreshRunning_) refreshGivesWay_ = true;
  }
  wake_.notify_one();
  return true;
}

bool SqlConnection::enqueueRefresh(SqlWorkerJob run, bool mayGiveWay,
                                   std::shared_ptr<const std::atomic<bool>> abandoned) {
  {
    std::lock_guard lock(mutex_);
    // Stream runs are refused as soon as closing starts.
    if (stopping_) return false;
    refreshes_.push_back({std::move(run), mayGiveWay, std::move(abandoned)});
  }
  wake_.notify_one();
  return true;
}

std::exception_ptr SqlConnection::closedError() {
  return std::make_exception_ptr(SqlError(SQLITE_MISUSE, "The database connection is closed"));
}

bool SqlConnection::nextJob(SqlWorkerJob& job, bool& isRefresh) {
  std::unique_lock lock(mutex_);
  // Cleared on each return, since the previous work has ended.
  refreshRunning_ = false;
  runAbandoned_.reset();
  wake_.wait(lock, [this] { return stopping_ || !jobs_.empty() || !refreshes_.empty(); });
  // A stream run is picked only when no job waits, and never while stopping.
  isRefresh = jobs_.empty() && !stopping_;
  if (!jobs_.empty()) {
    job = std::move(jobs_.front());
    jobs_.pop_front();
    return true;
  }
  if (stopping_) {
    finished_ = true;
    // Setting finished_ makes later enqueue calls fail; queued stream runs are dropped without
    // running.
    refreshes_.clear();
    return false;
  }
  job = std::move(refreshes_.front().run);
  refreshRunning_ = refreshes_.front().mayGiveWay;
  runAbandoned_ = std::move(refreshes_.front().abandoned);
  refreshes_.pop_front();
  // A job that came during an earlier run must not stop this one.
  refreshGivesWay_ = false;
  return true;
}

// How many SQLite steps a stream's statement takes between two looks at
// whether a job is waiting or the stream was left: a few microseconds.
constexpr int kStepsBetweenLooks = 1000;

int SqlConnection::onProgress(void* self) {
  const auto* connection = static_cast<SqlConnection*>(self);
  // A nonzero return makes SQLite stop the statement with SQLITE_INTERRUPT, which isGivingWay
  // recognises.
  if (connection->refreshGivesWay_.load(std::memory_order_relaxed)) return 1;
  const auto& abandoned = connection->runAbandoned_;
  return abandoned && abandoned->load(std::memory_order_relaxed) ? 1 : 0;
}

void SqlConnection::runRefresh(SqlWorkerJob& run, std::exception_ptr openError) {
  if (!db_) return run(nullptr, openError);
  // Installed only for a stream run, so ordinary jobs are never interrupted.
  sqlite3_progress_handler(db_, kStepsBetweenLooks, &SqlConnection::onProgress, this);
  run(openError ? nullptr : session_.get(), openError);  // a stream's run throws nothing
  sqlite3_progress_handler(db_, 0, nullptr, nullptr);
}

void SqlConnection::workLoop() {
  SqlWorkerJob job;
  bool isRefresh = false;
  while (nextJob(job, isRefresh)) {
    auto openError = ensureOpen();
    if (isRefresh) {
      runRefresh(job, openError);
    } else {
      job(openError ? nullptr : session_.get(), openError);
    }
    job = nullptr;
    // Autocommit off means a transaction is still open; its pending tables are dropped along with
    // it.
    if (db_ && !sqlite3_get_autocommit(db_)) {
      // A job that left a transaction open must not leak it into the next job.
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      pendingChanges_.clear();
    }
    publishCommittedChanges();
  }
  closeHandle();
}

std::exception_ptr SqlConnection::ensureOpen() {
  // A remembered failure, from locateFile or prepare, fails every later job without another try.
  if (failure_) return failure_;
  if (db_) return nullptr;

  std::filesystem::path file;
  try {
    file = options_.locateFile();
  } catch (...) {
    failure_ = std::current_exception();
    return failure_;
  }

  try {
    // Directory errors are ignored here; sqlite3_open_v2 then reports the file it cannot open.
    if (file != ":memory:" && file.has_parent_path()) {
      std::error_code ignored;
      std::filesystem::create_directories(file.parent_path(), ignored);
    }
    sqlite3* db = nullptr;
    // Only this worker ever touches the handle, so SQLite's own locking
    // around every call is not needed.
    const int rc = sqlite3_open_v2(file.c_str(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
      // With no handle there is no connection message, so the result code's generic text is used.
      std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
      sqlite3_close(db);
      throw SqlError(rc, message + " (" + file.string() + ")");
    }
    sqlite3_busy_timeout(db, static_cast<int>(options_.busyTimeout.count()));
    db_ = db;
  } catch (...) {
    return std::current_exception();  // not remembered: the next job tries again
  }

  ++openCount_;
  sqlite3_update_hook(db_, &SqlConnection::onUpdate, this);
  sqlite3_commit_hook(db_, &SqlConnection::onCommit, this);
  sqlite3_rollback_hook(db_, &SqlConnection::onRollback, this);
  session_.reset(new SqlSession(*this, db_));

  if (options_.prepare) {
    try {
      options_.prepare(*session_);
    } catch (...) {
      auto error = std::current_exception();
      if (isLockConflict(error)) {
        // closeHandle resets session_ and db_, so the next ensureOpen starts again from
        // sqlite3_open_v2.
        closeHandle();  // not remembered: the next job opens and prepares again
        return error;
      }
      // Any other prepare error is kept; the handle stays open, but ensureOpen returns failure_
      // before using it from now on.
      failure_ = error;
    }
  }
  // What the opening created is not a change that any stream has seen.
  pendingChanges_.clear();
  committedChanges_.clear();
  return failure_;
}

void SqlConnection::closeHandle() {
  session_.reset();
  // sqlite3_close_v2 defers the close while statements remain unfinalized.
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
  pendingChanges_.clear();
  committedChanges_.clear();
}

void SqlConnection::recordChange(const std::string& table) {
  if (sqlite3_get_autocommit(db_)) {
    committedChanges_.insert(table);  // implicit transaction: committed with its statement
  } else {
    pendingChanges_.insert(table);
  }
}

void SqlConnection::markChanged(const std::string& table) { recordChange(table); }

void SqlConnection::onUpdate(void* self, int, const char*, const char* table, long long) {
  // Every hooked row change starts as pending; onCommit moves it to committedChanges_, also when
  // an implicit transaction commits.
  static_cast<SqlConnection*>(self)->pendingChanges_.insert(table);
}

int SqlConnection::onCommit(void* self) {
  auto connection = static_cast<SqlConnection*>(self);
  // merge leaves behind names already in committedChanges_, so the clear is still needed;
  // returning 0 lets the commit go ahead.
  connection->committedChanges_.merge(connection->pendingChanges_);
  connection->pendingChanges_.clear();
  return 0;
}

void SqlConnection::onRollback(void* self) { static_cast<SqlConnection*>(self)->pendingChanges_.clear(); }

void SqlConnection::publishCommittedChanges() {
  if (committedChanges_.empty()) return;
  std::set<std::string> changed;
  // Swapped out so that committedChanges_ starts empty for the next job.
  changed.swap(committedChanges_);
  std::vector<std::shared_ptr<SqlStreamWatcher>> affected;
  {
    std::lock_guard lock(watchersMutex_);
    std::erase_if(watchers_, [](const std::weak_ptr<SqlStreamWatcher>& w) { return w.expired(); });
    for (auto& weak : watchers_) {
      auto watcher = weak.lock();
      // Example: a watcher of accounts and entries is notified when a job committed to entries
      // only.
      const auto& tables = watcher->tables();
      if (std::any_of(tables.begin(), tables.end(), [&](const std::string& t) { return changed.count(t); }))
        affected.push_back(std::move(watcher));
    }
  }
  // Called once the lock is released; the strong references keep each watcher alive through its
  // call.
  for (auto& watcher : affected) watcher->tablesChanged();
}

void SqlConnection::addWatcher(const std::shared_ptr<SqlStreamWatcher>& watcher) {
  std::lock_guard lock(watchersMutex_);
  watchers_.push_back(watcher);
}

void SqlConnection::removeWatcher(const SqlStreamWatcher* watcher) {
  std::lock_guard lock(watchersMutex_);
  std::erase_if(watchers_, [&](const std::weak_ptr<SqlStreamWatcher>& w) {
    auto locked = w.lock();
    return !locked || locked.get() == watcher;
  });
}

}  // namespace vandrelle
