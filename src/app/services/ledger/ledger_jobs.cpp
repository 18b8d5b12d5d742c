#include "app/services/ledger/ledger_jobs.h"

#include <stdexcept>
#include <utility>

#include "app/services/ledger/rate_memo.h"

namespace vandrelle {
namespace {

// Each round adds every rate the previous attempt lacked, so a second attempt
// succeeds unless the job needs further rates only once the first are known.
constexpr int kMaxRateRounds = 3;

}  // namespace

Executor& ledgerExecutor() {
  static Executor& pool = Executor::stoppedAtExit(2);
  return pool;
}

LedgerJobs::LedgerJobs(SqlConnection& connection) : connection_(connection) {}

LedgerJobs::~LedgerJobs() { close(); }

Task<void> LedgerJobs::runRated(RatedJob job) {
  Task<void>::Promise promise;
  issue(Job{[promise, job = std::move(job)](SqlSession& session, const RateBook& rates) {
              session.transaction([&] { job(session, rates); });
              promise.setValue();
            },
            [promise](std::exception_ptr error) { promise.setException(error); }});
  return promise.task();
}

void LedgerJobs::close() {
  Task<void>::Promise settled;
  {
    std::lock_guard lock(mutex_);
    if (closed_) return;
    closed_ = true;
    // Issued last, it settles only after every job before it.
    enqueue(Job{[settled](SqlSession&, const RateBook&) { settled.setValue(); },
                [settled](std::exception_ptr) { settled.setValue(); }});
  }
  settled.task().wait();
}

void LedgerJobs::issue(Job job) {
  std::unique_lock lock(mutex_);
  if (closed_) {
    lock.unlock();
    job.fail(std::make_exception_ptr(std::logic_error("The ledger store is closed")));
    return;
  }
  enqueue(std::move(job));
}

void LedgerJobs::enqueue(Job job) {
  auto fail = job.fail;
  connection_.run([this, job = std::move(job)](SqlSession& session) mutable { arrive(session, std::move(job)); })
      .whenSettled([fail](const auto&, std::exception_ptr error) {
        // A failed opening never ran the job: its error is the job's.
        if (error) fail(error);
      });
}

void LedgerJobs::arrive(SqlSession& session, Job job) {
  if (!waiting_.empty()) {
    waiting_.push_back(std::move(job));
    return;
  }
  auto missing = attempt(session, job);
  if (missing.empty()) return;
  waiting_.push_back(std::move(job));
  // Cross-thread: the downloads run on the fetcher, which resumes the waiting jobs on the worker.
  fetcher_.submit([this, missing = std::move(missing)]() mutable { fetchFor(std::move(missing)); });
}

std::set<CurrencyPair> LedgerJobs::attempt(SqlSession& session, Job& job) {
  RateBook rates = RateMemo::freshRates();
  rates.addAll(job.fetched);
  try {
    job.attempt(session, rates);
  } catch (const MissingRates& missing) {
    if (++job.rateRounds <= kMaxRateRounds) return missing.pairs();
    job.fail(std::current_exception());
  } catch (...) {
    job.fail(std::current_exception());
  }
  return {};
}

std::set<CurrencyPair> LedgerJobs::resume(SqlSession& session, const RateBook& fetched) {
  waiting_.front().fetched.addAll(fetched);
  while (!waiting_.empty()) {
    if (auto missing = attempt(session, waiting_.front()); !missing.empty()) return missing;
    waiting_.pop_front();
  }
  return {};
}

void LedgerJobs::fetchFor(std::set<CurrencyPair> missing) {
  while (!missing.empty()) {
    const RateBook fetched = RateMemo::fetch(missing);
    // The connection opened for the job that waits, so this job runs.
    missing = connection_.run([this, fetched](SqlSession& session) { return resume(session, fetched); }).wait();
  }
}

}  // namespace vandrelle
