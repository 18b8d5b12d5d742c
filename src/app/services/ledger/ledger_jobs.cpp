#include "app/services/ledger/ledger_jobs.h"

#include <deque>
#include <mutex>

#include "app/services/market/exchange_rate_service.h"

namespace vandrelle {
namespace {

// Each retry adds every rate the previous attempt lacked, so a second attempt
// succeeds unless another write brought a new currency in between.
constexpr int kMaxAttempts = 4;

// A factor of one unit converts any amount exactly as the service would.
void fetchRates(RateBook& rates, const std::set<CurrencyPair>& pairs) {
  for (const auto& pair : pairs) rates.add(pair, ExchangeRateService::convertBlocking(pair.from, pair.to, 1.0));
}

Task<void> attempt(SqlConnection& connection, const RatedJob& job, const RateBook& rates) {
  return connection.run([job, rates](SqlSession& session) {
    session.transaction([&] { job(session, rates); });
  });
}

// Blocks: fetches what the last attempt lacked and runs the job again, with
// every rate fetched so far, until it commits or fails otherwise.
void retryWithRates(SqlConnection& connection, const RatedJob& job, std::set<CurrencyPair> missing) {
  RateBook rates;
  for (int attempts = 2;; ++attempts) {
    fetchRates(rates, missing);
    try {
      attempt(connection, job, rates).wait();
      return;
    } catch (const MissingRates& more) {
      if (attempts == kMaxAttempts) throw;
      missing = more.pairs();
    }
  }
}

struct WaitingWrite {
  SqlConnection* connection;  // not owned; lives until exit
  RatedJob job;
  Task<void>::Promise promise;
  std::set<CurrencyPair> missing;  // empty for a write queued behind another
};

// The writes that wait for rates, in the order they were issued. While one
// waits, every later write queues behind it instead of running, so no write
// overtakes an earlier one (an insert waiting for a rate, then a delete of the
// same row, must apply in that order). One thread of its own drains it, so a
// blocked ledger executor can never stall the queue.
//
// Threads: `push` and `empty` from the SQL worker; `drain` on its own thread.
class WaitingWrites {
 public:
  bool empty() {
    std::lock_guard lock(mutex_);
    return waiting_.empty();
  }

  void push(WaitingWrite write) {
    {
      std::lock_guard lock(mutex_);
      waiting_.push_back(std::move(write));
      if (draining_) return;
      draining_ = true;
    }
    drainer_.submit([this] { drain(); });
  }

 private:
  // The front stays queued until it has committed or failed, so that writes
  // arriving meanwhile still queue behind it.
  void drain() {
    for (;;) {
      WaitingWrite* front = nullptr;
      {
        std::lock_guard lock(mutex_);
        if (waiting_.empty()) {
          draining_ = false;
          return;
        }
        front = &waiting_.front();  // deque references survive push_back
      }
      try {
        retryWithRates(*front->connection, front->job, front->missing);
        front->promise.setValue();
      } catch (...) {
        front->promise.setException(std::current_exception());
      }
      std::lock_guard lock(mutex_);
      waiting_.pop_front();
    }
  }

  std::mutex mutex_;
  std::deque<WaitingWrite> waiting_;  // guarded by mutex_
  bool draining_ = false;             // guarded by mutex_
  Executor drainer_{1};
};

WaitingWrites& waitingWrites() {
  static WaitingWrites queue;
  return queue;
}

}  // namespace

Executor& ledgerExecutor() {
  static Executor pool(2);
  return pool;
}

Task<void> runRatedJob(SqlConnection& connection, RatedJob job) {
  Task<void>::Promise promise;
  // The first attempt runs on the SQL worker in the order issued; a write that
  // needs no rate completes there, without waiting for any other thread.
  connection
      .run([&connection, job, promise](SqlSession& session) {
        if (!waitingWrites().empty()) {
          waitingWrites().push({&connection, job, promise, {}});
          return;
        }
        try {
          session.transaction([&] { job(session, RateBook{}); });
          promise.setValue();
        } catch (const MissingRates& missing) {
          // Cross-thread: the downloads and the next attempts run on the queue's own thread.
          waitingWrites().push({&connection, job, promise, missing.pairs()});
        } catch (...) {
          promise.setException(std::current_exception());
        }
      })
      .whenSettled([promise](const auto&, std::exception_ptr error) {
        // A failed opening never ran the job: its error is the write's.
        if (error) promise.setException(error);
      });
  return promise.task();
}

void runRatedJobNow(SqlConnection& connection, const RatedJob& job) { runRatedJob(connection, job).wait(); }

}  // namespace vandrelle
