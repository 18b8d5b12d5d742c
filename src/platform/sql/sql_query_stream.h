#pragma once

#include <atomic>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/async/main_loop.h"
#include "platform/async/stream.h"
#include "platform/async/stream_listener.h"
#include "platform/sql/sql_error.h"
#include "platform/sql/sql_session.h"
#include "platform/sql/sql_stream_link.h"
#include "platform/sql/sql_stream_watcher.h"

namespace vandrelle {

// The source behind SqlConnection::watch: one query, run on the worker and
// delivered on the main loop, again after every committed job that changed
// one of its tables.
//
// A run waits behind every job callers issued, so a stream never holds the
// worker against issued work for longer than one run already under way. Runs
// are coalesced: while a run is queued, under way, or its result is not yet
// taken by the main loop, changes only mark the stream, and one run follows
// once the listeners have the result. The stream lets go of its last result
// when a run starts, so it holds at most one result besides the listeners'
// own copies. A new listener of a running stream gets the latest result (or
// the one under way). With no listener left the stream stops re-running and
// drops its result; listening again starts a fresh run. A run that gives way
// to a job issued while it reads (SqlConnection) delivers nothing and runs
// again behind the job: the listeners keep the result they have until then.
// Jobs issued again and again, each before the run can end, hold its result
// back for kLongestHold at most: the next run then reads to its end.
// A run under way or queued when the last listener goes stops (its
// statement within a thousand SQLite steps, SqlConnection) and delivers
// nothing: a list left for a newer search's does not hold the worker.
//
// Threads: `listen` and the listeners on the main loop; runs on the worker.
// It may outlive its connection: once the connection closed it stays silent.
template <class T>
class SqlQueryStream : public StreamSource<T>,
                       public SqlStreamWatcher,
                       public std::enable_shared_from_this<SqlQueryStream<T>> {
 public:
  using typename StreamSource<T>::ValueHandler;
  using typename StreamSource<T>::SharedValueHandler;
  using typename StreamSource<T>::ErrorHandler;
  using Query = std::function<T(SqlSession&)>;
  static constexpr std::chrono::milliseconds kLongestHold{1000};

  SqlQueryStream(std::shared_ptr<SqlStreamLink> link, std::set<std::string> tables, Query query)
      : link_(std::move(link)), tables_(std::move(tables)), query_(std::move(query)) {}

  const std::set<std::string>& tables() const override { return tables_; }

  void tablesChanged() override { requestRun(); }

  Subscription listen(ValueHandler onValue, ErrorHandler onError) override {
    return join(std::make_shared<Member>(std::move(onValue), std::move(onError)));
  }
  // The listener shares the stream's own result: the two hold it once.
  Subscription listenShared(SharedValueHandler onValue, ErrorHandler onError) override {
    return join(std::make_shared<Member>(std::move(onValue), std::move(onError)));
  }

 private:
  struct Member {
    Member(ValueHandler onValue, ErrorHandler onError) : listener(std::move(onValue), std::move(onError)) {}
    Member(SharedValueHandler onValue, ErrorHandler onError) : listener(std::move(onValue), std::move(onError)) {}
    StreamListener<T> listener;
    bool received = false;
  };

  Subscription join(std::shared_ptr<Member> member) {
    const bool first = members_.empty();
    members_.push_back(member);
    if (first) {
      {
        std::lock_guard lock(mutex_);
        abandoned_->store(false);
      }
      link_->addWatcher(this->shared_from_this());
      requestRun();
    } else {
      replayLatest(member);
    }
    // The subscription keeps the stream alive while it listens.
    return Subscription([self = this->shared_from_this(), member] { self->remove(member); });
  }

  // Any thread. Marks the stream changed and queues a run unless one is busy.
  void requestRun() {
    {
      std::lock_guard lock(mutex_);
      changed_ = true;
      if (busy_) return;
      busy_ = true;
    }
    queueRun();
  }

  void queueRun() {
    auto self = this->shared_from_this();
    bool mayGiveWay = true;
    {
      std::lock_guard lock(mutex_);
      mayGiveWay = !heldSince_ || std::chrono::steady_clock::now() - *heldSince_ < kLongestHold;
    }
    const bool queued = link_->queueRefresh(
        [self](SqlSession* session, std::exception_ptr openError) { self->run(session, openError); }, mayGiveWay,
        abandoned_);
    if (!queued) {
      std::lock_guard lock(mutex_);
      busy_ = false;  // the connection is closed: nothing will run
    }
  }

  // Worker.
  void run(SqlSession* session, std::exception_ptr openError) {
    {
      std::lock_guard lock(mutex_);
      if (endedUnwatched()) return;
      changed_ = false;
      latest_.reset();  // a new result is on its way; never hold two
    }
    auto self = this->shared_from_this();
    if (openError) {
      // A failed opening: the next change (or listen) tries again.
      MainLoop::post([self, openError] { self->deliverError(openError); });
      return;
    }
    try {
      // Shared onto the main loop, never copied: a result may hold every row.
      auto value = std::make_shared<const T>(query_(*session));
      heldBack(false);
      MainLoop::post([self, value] { self->deliver(value); });
    } catch (...) {
      auto error = std::current_exception();
      if (isGivingWay(error)) {
        if (std::lock_guard lock(mutex_); endedUnwatched()) return;
        heldBack(true);
        return queueRun();  // still busy: behind the job that came
      }
      heldBack(false);
      MainLoop::post([self, error] { self->deliverError(error); });
    }
  }

  // Main loop.
  void deliver(const std::shared_ptr<const T>& value) {
    if (!members_.empty()) {
      std::lock_guard lock(mutex_);
      latest_ = value;  // kept for listeners that join; nobody listening, nobody joins it
    }
    for (auto& m : std::vector(members_)) {
      m->received = true;
      m->listener.give(value);
    }
    finishRun();
  }

  void deliverError(std::exception_ptr error) {
    for (auto& m : std::vector(members_)) m->listener.fail(error);
    finishRun();
  }

  // Main loop, once the listeners have the outcome: one run for the changes
  // that came meanwhile.
  void finishRun() {
    {
      std::lock_guard lock(mutex_);
      busy_ = changed_;
      if (!busy_) return;
    }
    queueRun();
  }

  // The latest result as of delivery, not of now: a newer result may already
  // be on its way, and the listener must not end on an older one.
  void replayLatest(const std::shared_ptr<Member>& member) {
    std::weak_ptr<Member> weakMember = member;
    MainLoop::post([weakMember, self = this->shared_from_this()] {
      auto m = weakMember.lock();
      if (!m || m->received) return;
      if (auto latest = self->latestResult()) {
        m->received = true;
        m->listener.give(latest);
      }
    });
  }

  // Worker. Notes when the stream first gave way since it last delivered.
  void heldBack(bool gaveWay) {
    std::lock_guard lock(mutex_);
    if (!gaveWay) {
      heldSince_.reset();
    } else if (!heldSince_) {
      heldSince_ = std::chrono::steady_clock::now();
    }
  }

  // Worker, under mutex_. A run nobody waits for ends here; listening again
  // queues a fresh one.
  bool endedUnwatched() {
    if (!abandoned_->load()) return false;
    busy_ = false;
    heldSince_.reset();
    return true;
  }

  std::shared_ptr<const T> latestResult() {
    std::lock_guard lock(mutex_);
    return latest_;
  }

  void remove(const std::shared_ptr<Member>& member) {
    member->listener.detach();
    std::erase(members_, member);
    if (!members_.empty()) return;
    link_->removeWatcher(this);
    std::lock_guard lock(mutex_);
    latest_.reset();
    abandoned_->store(true);
  }

  const std::shared_ptr<SqlStreamLink> link_;
  const std::set<std::string> tables_;
  const Query query_;
  std::vector<std::shared_ptr<Member>> members_;  // main loop only

  std::mutex mutex_;
  bool changed_ = false;             // guarded by mutex_: a change since the last run started
  bool busy_ = false;                // guarded by mutex_: a run queued, under way or undelivered
  std::shared_ptr<const T> latest_;  // guarded by mutex_
  std::optional<std::chrono::steady_clock::time_point> heldSince_;  // guarded by mutex_: first gave way
  // Set under mutex_, read by the worker's progress handler too: nobody listens.
  const std::shared_ptr<std::atomic<bool>> abandoned_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace vandrelle
