#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "platform/async/stream.h"
#include "platform/async/task.h"
#include "platform/sql/sql_session.h"

struct sqlite3;

namespace vandrelle {

// One SQLite connection owned by one worker thread.
//
// Jobs reach the worker through a FIFO queue and run one at a time in the
// order issued; each receives the SqlSession. The file is opened lazily by the
// first job: `locateFile` names it (a failure there is remembered and fails
// every later job), SQLite opens it (a failure there fails that job only; the
// next job tries again), then `prepare` runs once (creation and migration; a
// failure there is remembered). Jobs issued meanwhile wait for the opening.
//
// After each job, the tables changed by what it committed (update hook plus
// SqlSession::markChanged) make every watching query stream run again. The
// hook misses a DELETE without WHERE, DROP TABLE and changes to WITHOUT ROWID
// tables: the job marks those.
//
// A job must not wait on another job of the same connection (it would wait
// for itself); it calls its helpers with the session it was given.
//
// Threads: `run` and `watch` from any thread; stream listeners on the main
// loop. The destructor finishes the queued jobs and joins the worker; the
// connection outlives every stream it made and every subscription to them.
class SqlConnection {
 public:
  struct Options {
    std::function<std::filesystem::path()> locateFile;
    std::function<void(SqlSession&)> prepare;  // may be empty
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
    enqueue([promise, job = std::move(job)](SqlSession* session, std::exception_ptr openError) mutable {
      if (openError) {
        promise.setException(openError);
        return;
      }
      try {
        if constexpr (std::is_void_v<R>) {
          job(*session);
          promise.setValue();
        } else {
          promise.setValue(job(*session));
        }
      } catch (...) {
        promise.setException(std::current_exception());
      }
    });
    return promise.task();
  }

  // A stream of `query`'s result, mapped on the worker. It runs when first
  // listened to and again after every committed job that changed one of
  // `tables`; runs are coalesced while one is queued. A new listener of a
  // running stream first gets the latest value. With no listener left the
  // stream stops re-running; listening again resumes it with a fresh run.
  template <class T>
  Stream<T> watch(std::set<std::string> tables, std::function<T(SqlSession&)> query);

  // Number of times the file was opened by SQLite (for tests).
  int openCount() const { return openCount_.load(); }

 private:
  using Job = std::function<void(SqlSession*, std::exception_ptr)>;

  // A stream's non-template face for the registry.
  class Watcher {
   public:
    virtual ~Watcher() = default;
    virtual const std::set<std::string>& tables() const = 0;
    virtual void tablesChanged() = 0;  // worker thread
  };
  template <class T>
  class QueryStream;

  void enqueue(Job job);
  void workLoop();
  std::exception_ptr ensureOpen();  // worker
  void closeHandle();                // worker
  void publishCommittedChanges();    // worker
  void addWatcher(const std::shared_ptr<Watcher>& watcher);
  void removeWatcher(const Watcher* watcher);
  void recordChange(const std::string& table);  // worker, from the update hook
  void markChanged(const std::string& table);   // worker, from SqlSession
  static void onUpdate(void* self, int op, const char* database, const char* table, long long rowid);
  static int onCommit(void* self);
  static void onRollback(void* self);

  friend class SqlSession;

  Options options_;
  std::atomic<int> openCount_{0};

  // Worker-owned state.
  sqlite3* db_ = nullptr;
  std::unique_ptr<SqlSession> session_;
  std::exception_ptr failure_;            // remembered opening failure
  std::set<std::string> pendingChanges_;  // changed in the open transaction
  std::set<std::string> committedChanges_;

  std::mutex watchersMutex_;
  std::vector<std::weak_ptr<Watcher>> watchers_;  // guarded by watchersMutex_

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;  // guarded by mutex_
  bool stopping_ = false;  // guarded by mutex_
  std::thread worker_;
};

template <class T>
class SqlConnection::QueryStream : public StreamSource<T>,
                                   public SqlConnection::Watcher,
                                   public std::enable_shared_from_this<QueryStream<T>> {
 public:
  using typename StreamSource<T>::ValueHandler;
  using typename StreamSource<T>::ErrorHandler;

  QueryStream(SqlConnection& connection, std::set<std::string> tables,
              std::function<T(SqlSession&)> query)
      : connection_(connection), tables_(std::move(tables)), query_(std::move(query)) {}

  const std::set<std::string>& tables() const override { return tables_; }

  void tablesChanged() override { scheduleRun(); }

  Subscription listen(ValueHandler onValue, ErrorHandler onError) override {
    auto listener = std::make_shared<Listener>(Listener{std::move(onValue), std::move(onError)});
    bool first = listeners_.empty();
    listeners_.push_back(listener);
    if (first) {
      connection_.addWatcher(this->shared_from_this());
      scheduleRun();
    } else if (latest_) {
      // The latest value as of delivery, not of now: a newer result may
      // already be on its way, and the listener must not end on an older one.
      std::weak_ptr<Listener> weakListener = listener;
      MainLoop::post([weakListener, self = this->shared_from_this()] {
        auto l = weakListener.lock();
        if (!l || l->received) return;
        l->received = true;
        if (l->onValue) l->onValue(*self->latest_);
      });
    }
    // The subscription keeps the stream alive while it listens.
    return Subscription([self = this->shared_from_this(), listener] { self->remove(listener); });
  }

 private:
  struct Listener {
    ValueHandler onValue;
    ErrorHandler onError;
    bool received = false;
  };

  // Any thread. Queues one run unless one is already queued.
  void scheduleRun() {
    if (queued_.exchange(true)) return;
    auto self = this->shared_from_this();
    connection_.run([self](SqlSession& session) {
      self->queued_ = false;
      // Moved onto the main loop, never copied: a result may hold every row.
      auto value = std::make_shared<T>(self->query_(session));
      MainLoop::post([self, value] { self->deliver(std::move(*value)); });
    }).then([] {},
            [self](std::exception_ptr error) {
              // A failed opening skips the job above; without this the
              // stream would never run again once the file opens.
              self->queued_ = false;
              self->deliverError(error);
            });
  }

  void deliver(T value) {
    latest_ = std::move(value);
    auto snapshot = listeners_;
    for (auto& l : snapshot) {
      l->received = true;
      if (l->onValue) callListener([&] { l->onValue(*latest_); });
    }
  }

  void deliverError(std::exception_ptr error) {
    auto snapshot = listeners_;
    for (auto& l : snapshot)
      if (l->onError) callListener([&] { l->onError(error); });
  }

  void remove(const std::shared_ptr<Listener>& listener) {
    std::erase(listeners_, listener);
    if (listeners_.empty()) connection_.removeWatcher(this);
  }

  SqlConnection& connection_;
  const std::set<std::string> tables_;
  const std::function<T(SqlSession&)> query_;
  std::atomic<bool> queued_{false};
  std::vector<std::shared_ptr<Listener>> listeners_;  // main loop only
  std::optional<T> latest_;                           // main loop only
};

template <class T>
Stream<T> SqlConnection::watch(std::set<std::string> tables, std::function<T(SqlSession&)> query) {
  return Stream<T>(std::make_shared<QueryStream<T>>(*this, std::move(tables), std::move(query)));
}

}  // namespace vandrelle
