#include "services/ledger_jobs.h"

#include "services/exchange_rate_service.h"

namespace vandrelle {
namespace {

// Each retry adds every rate the previous attempt lacked, so a second attempt
// succeeds unless another write brought a new currency in between.
constexpr int kMaxAttempts = 4;

// A factor of one unit converts any amount exactly as the service would.
void fetchRates(RateBook& rates, const std::set<CurrencyPair>& pairs) {
  for (const auto& pair : pairs)
    rates.add(pair, ExchangeRateService::convertBlocking(pair.from, pair.to, 1.0));
}

Task<void> attempt(SqlConnection& connection, const RatedJob& job, const RateBook& rates) {
  return connection.run([job, rates](SqlSession& session) {
    session.transaction([&] { job(session, rates); });
  });
}

void settle(SqlConnection& connection, const RatedJob& job, Task<void> pending) {
  RateBook rates;
  for (int attempts = 1;; ++attempts) {
    try {
      pending.wait();
      return;
    } catch (const MissingRates& missing) {
      if (attempts == kMaxAttempts) throw;
      fetchRates(rates, missing.pairs());
      pending = attempt(connection, job, rates);
    }
  }
}

}  // namespace

Executor& ledgerExecutor() {
  static Executor pool(2);
  return pool;
}

Task<void> runRatedJob(SqlConnection& connection, RatedJob job) {
  auto first = attempt(connection, job, RateBook{});
  return ledgerExecutor().run(
      [&connection, job = std::move(job), first] { settle(connection, job, first); });
}

void runRatedJobNow(SqlConnection& connection, const RatedJob& job) {
  settle(connection, job, attempt(connection, job, RateBook{}));
}

}  // namespace vandrelle
