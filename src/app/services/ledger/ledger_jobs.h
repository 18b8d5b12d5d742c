#pragma once

#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <set>
#include <type_traits>

#include "platform/async/executor.h"
#include "platform/async/task.h"
#include "platform/sql/sql_connection.h"
#include "app/services/ledger/rate_book.h"

namespace vandrelle {

// A database job that converts currencies with the rates in the book it is
// given. It runs inside one database transaction and throws MissingRates
// when the book lacks a conversion it needs.
using RatedJob = std::function<void(SqlSession&, const RateBook&)>;

// The threads on which ledger operations wait for the database and for rates.
// Kept apart from the background pool so that an operation waiting for a rate
// download never holds a thread the download itself needs.
//
// Threads: jobs here may block; they never touch GTK.
Executor& ledgerExecutor();

// The one ordered path of every ledger operation: reads, account and series
// writes and transaction writes apply in the order they were issued, whatever
// their kind, also while an earlier write waits for a rate download.
//
// Every job goes through the connection's queue and runs on the SQL worker. A
// rated job's first attempt gets the fresh factors of the RateMemo; when it
// throws MissingRates its transaction has rolled back, and it waits: the
// fetcher thread fetches those rates outside any database job and the job
// runs again. While it waits, every job issued after it, of any kind, is held
// in order and runs after it. No job ever waits for the network.
//
// Threads: `run` and `runRated` from any thread, `close` from any thread but
// the SQL worker (it blocks); the waiting jobs belong to the SQL worker. The
// connection stays open until `close` has returned; the destructor closes.
class LedgerJobs {
 public:
  explicit LedgerJobs(SqlConnection& connection);
  ~LedgerJobs();
  LedgerJobs(const LedgerJobs&) = delete;
  LedgerJobs& operator=(const LedgerJobs&) = delete;

  // Queues `job(SqlSession&)`, which needs no rates, and returns its outcome.
  template <class F>
  auto run(F job) -> Task<std::invoke_result_t<F&, SqlSession&>> {
    using R = std::invoke_result_t<F&, SqlSession&>;
    typename Task<R>::Promise promise;
    issue(Job{[promise, job = std::move(job)](SqlSession& session, const RateBook&) mutable {
                promise.settleWith([&] { return job(session); });
              },
              [promise](std::exception_ptr error) { promise.setException(error); }});
    return promise.task();
  }

  // Queues a job that may need rates; each attempt is its own transaction,
  // so a failed attempt leaves nothing behind.
  Task<void> runRated(RatedJob job);

  // Returns once every job issued before the call has settled, waits for
  // rates included; every job issued later fails at once with
  // "The ledger store is closed".
  void close();

 private:
  struct Job {
    // Runs the job with `rates` and settles its task; throws what stops it
    // (MissingRates asks for rates and leaves the task open).
    std::function<void(SqlSession&, const RateBook&)> attempt;
    // Settles the task with an error that kept the job from running.
    std::function<void(std::exception_ptr)> fail;
    RateBook fetched{};  // every factor fetched for this job so far
    int rateRounds = 0;
  };

  void issue(Job job);
  void enqueue(Job job);  // caller holds mutex_
  void arrive(SqlSession& session, Job job);                                     // worker
  std::set<CurrencyPair> attempt(SqlSession& session, Job& job);                  // worker
  std::set<CurrencyPair> resume(SqlSession& session, const RateBook& fetched);    // worker
  void fetchFor(std::set<CurrencyPair> missing);                                  // fetcher

  SqlConnection& connection_;
  std::mutex mutex_;
  bool closed_ = false;      // guarded by mutex_
  std::deque<Job> waiting_;  // SQL worker only; the front waits for rates, the rest behind it
  Executor fetcher_{1};
};

}  // namespace vandrelle
