#include "tests/app/services/ledger/ledger_fixture.h"

#include <exception>

#include "app/services/app_storage.h"
#include "app/services/market/exchange_rate_service.h"

namespace vandrelle::testkit {
namespace {

CannedResponse ratesFor(const RecordedRequest& request) {
  // One unit of USD or EUR.
  if (request.query == "from=USD") return {.body = R"({"amount":1,"base":"USD","rates":{"EUR":0.9,"GBP":0.8}})"};
  if (request.query == "from=EUR") return {.body = R"({"amount":1,"base":"EUR","rates":{"USD":1.1}})"};
  return {.status = 404, .body = R"({"message":"not found"})"};
}

}  // namespace

LedgerTest::LedgerTest() {
  rates_.handle("/latest", [this](const RecordedRequest& request) {
    rateGate_.pass();
    return ratesFor(request);
  });
  Clock::setNowForTesting(localDateTime(2024, 4, 15, 12, 0));
  AppStorage::resetForTesting();
  ExchangeRateService::resetForTesting();
  DatabaseService::resetDatabaseForTesting();
}

LedgerTest::~LedgerTest() {
  releaseRates();
  settleStreams();
  DatabaseService::resetDatabaseForTesting();
  ExchangeRateService::resetForTesting();
  AppStorage::resetForTesting();
  Clock::reset();
}

Account LedgerTest::account(const std::string& id, const std::string& currency, double balance,
                            const std::string& name) {
  return Account({.id = id, .name = name.empty() ? id : name, .type = "checking", .balance = balance,
                  .currency = currency});
}

Transaction LedgerTest::transaction(const std::string& id, const std::string& accountId, double amount,
                                    bool isIncome, const std::string& currency, LocalDateTime date) {
  return Transaction({.id = id,
                      .accountId = accountId,
                      .amount = amount,
                      .date = date,
                      .description = "Entry " + id,
                      .category = "Others",
                      .isIncome = isIncome,
                      .currency = currency});
}

double LedgerTest::balanceOf(const std::string& accountId) {
  auto balance = await(DatabaseService::database().run([accountId](SqlSession& session) {
    auto row = session.queryOne("SELECT balance FROM accounts WHERE id = ?", {accountId});
    return row ? std::optional(row->real("balance")) : std::nullopt;
  }));
  EXPECT_TRUE(balance.has_value()) << "no account " << accountId;
  return balance.value_or(0);
}

std::vector<std::string> LedgerTest::transactionIds() {
  return await(DatabaseService::database().run([](SqlSession& session) {
    std::vector<std::string> ids;
    for (const auto& row : session.query("SELECT id FROM transactions ORDER BY id")) ids.push_back(row.text("id"));
    return ids;
  }));
}

std::int64_t LedgerTest::countRows(const std::string& sql, const std::vector<SqlValue>& params) {
  return await(DatabaseService::database().run(
      [sql, params](SqlSession& session) { return session.queryOne(sql, params)->integer("count"); }));
}

// A job's task completes inside the job, just before the worker queues the
// stream re-runs of what it committed; a job that runs after it queues the
// barrier behind those re-runs, and the barrier's answer comes back on the
// main loop after their deliveries.
void LedgerTest::settleStreams() {
  auto& database = DatabaseService::database();
  // Every job issued so far has finished, so the stream runs its commits
  // asked for are queued; stream runs go first in, first out behind jobs, so
  // a fresh stream's first result arrives after theirs.
  await(database.run([](SqlSession&) {}));
  bool settled = false;
  auto marker = database.watch<int>({}, [](SqlSession&) { return 0; });
  auto subscription = marker.listen([&settled](const int&) { settled = true; });
  ASSERT_TRUE(pumpUntil([&] { return settled; }));
}

std::vector<std::string> idsOf(const std::vector<Transaction>& transactions) {
  std::vector<std::string> ids;
  for (const auto& transaction : transactions) ids.push_back(transaction.id());
  return ids;
}

std::string describe(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

std::string errorOf(const Task<void>& task) {
  try {
    pumpWait(task);
    return "";
  } catch (...) {
    return describe(std::current_exception());
  }
}

}  // namespace vandrelle::testkit
