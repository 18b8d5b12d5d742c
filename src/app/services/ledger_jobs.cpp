#include "services/ledger_jobs.h"

#include <optional>

#include "services/exchange_rate_service.h"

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

// The rates a failed attempt lacked; nothing for success or any other error.
std::optional<std::set<CurrencyPair>> missingRatesOf(std::exception_ptr error) {
  if (!error) return std::nullopt;
  try {
    std::rethrow_exception(error);
  } catch (const MissingRates& missing) {
    return missing.pairs();
  } catch (...) {
    return std::nullopt;
  }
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

}  // namespace

Executor& ledgerExecutor() {
  static Executor pool(2);
  return pool;
}

Task<void> runRatedJob(SqlConnection& connection, RatedJob job) {
  Task<void>::Promise promise;
  // Runs on the SQL worker as the first attempt ends: a write that needed no
  // rate completes here, without waiting for any other thread.
  attempt(connection, job, RateBook{}).whenSettled([promise, &connection, job](const auto&, std::exception_ptr error) {
    auto missing = missingRatesOf(error);
    if (!missing) {
      error ? promise.setException(error) : promise.setValue();
      return;
    }
    // Cross-thread: the downloads and the next attempts run on the ledger executor.
    ledgerExecutor().submit([promise, &connection, job, pairs = *missing] {
      try {
        retryWithRates(connection, job, pairs);
        promise.setValue();
      } catch (...) {
        promise.setException(std::current_exception());
      }
    });
  });
  return promise.task();
}

void runRatedJobNow(SqlConnection& connection, const RatedJob& job) {
  try {
    attempt(connection, job, RateBook{}).wait();
  } catch (const MissingRates& missing) {
    retryWithRates(connection, job, missing.pairs());
  }
}

}  // namespace vandrelle
