/*
 * Builds the one store world that the ledger fuzz targets share, and gives them export, restore
 * and reset on it. The constructor fixes the clock, resets the preference store, the rate service
 * and the database, loads the preferences, then restores a fixed seed backup and keeps its export
 * as the starting text. Every store call goes through errorOf, which pumps the main loop until the
 * task is ready, so callers get an error text or nullopt rather than a pending task. resetStore
 * restores that kept export, putting the store back after an input.
 */
#include "fuzz/fuzz_store_world.h"

#include "app/services/app_storage.h"
#include "app/services/ledger/database_service.h"
#include "app/services/market/exchange_rate_service.h"
#include "platform/clock/iso_date_time.h"

namespace vandrelle::fuzz {
namespace {

// One row in every table, with a preference: what each input starts from.
constexpr char kInitialStore[] =
    R"({"accounts":[{"id":"a1","name":"Main","type":"broker","balance":1250.5,"currency":"EUR",)"
    R"("institution":"Bank","lastSynced":"2024-04-01T09:00:00.000","assetClass":"cash","region":"global",)"
    R"("countryCode":"DE","targetAllocationPct":10}],)"
    R"("transactions":[{"id":"t1","accountId":"a1","amount":42.25,"date":"2024-04-02T00:00:00.000",)"
    R"("description":"Caf\u00e9","category":"Food","isIncome":false,"currency":"EUR",)"
    R"("originalDescription":"CAFE 123","isReconciled":true,"tags":"a,b",)"
    R"("metadata":"{\"import_source\":\"csv\"}","linkedHoldingId":"h1"}],)"
    R"("budgets":[{"id":"b1","category":"Food","monthlyLimit":400,"currency":"EUR","periodType":"monthly",)"
    R"("rolloverAmount":0,"alertThresholds":"75,90,100","isEnvelopeBudget":false}],)"
    R"("investmentHoldings":[{"id":"h1","accountId":"a1","symbol":"AAPL","name":"Apple","assetClass":"stocks",)"
    R"("region":"us","countryCode":"","sector":"","units":3,"price":150.5,"currency":"USD","costBasis":400,)"
    R"("appreciationRate":7,"appreciationRatePeriod":"annual","acquisitionDate":"2023-01-01T00:00:00.000"}],)"
    R"("accountSnapshots":[{"id":"s1","accountId":"a1","month":"2024-03","balance":1000,"currency":"EUR",)"
    R"("source":"manual"}],)"
    R"("holdingSnapshots":[{"id":"hs1","holdingId":"h1","month":"2024-03","units":3,"pricePerUnit":140,)"
    R"("currency":"USD","source":"auto"}],)"
    R"("preferences":{"user_base_currency":"EUR"}})";

// The local rate server's answer to /latest: only the queries from=USD, from=EUR and from=GBP get
// fixed rates; any other query gets a 404 with a JSON message.
testkit::CannedResponse fixedRatesFor(const testkit::RecordedRequest& request) {
  if (request.query == "from=USD") return {.body = R"({"amount":1,"base":"USD","rates":{"EUR":0.9,"GBP":0.8}})"};
  if (request.query == "from=EUR") return {.body = R"({"amount":1,"base":"EUR","rates":{"USD":1.1,"GBP":0.85}})"};
  if (request.query == "from=GBP") return {.body = R"({"amount":1,"base":"GBP","rates":{"EUR":1.17,"USD":1.25}})"};
  return {.status = 404, .body = R"({"message":"not found"})"};
}

}  // namespace

// A function-local static: the world is built on the first call and kept for the process, so each
// input starts from the same world.
FuzzStoreWorld& FuzzStoreWorld::instance() {
  static FuzzStoreWorld world;
  return world;
}

FuzzStoreWorld::FuzzStoreWorld() {
  rates_.handle("/latest", fixedRatesFor);
  // The clock is fixed before anything is reset or restored, so any value read from it is the same
  // on every run.
  Clock::setNowForTesting(localDateTime(2024, 4, 15, 12, 0));
  AppStorage::resetForTesting();
  ExchangeRateService::resetForTesting();
  DatabaseService::resetDatabaseForTesting();
  // A failed load aborts here, rather than leaving every later input to fail against a half-made
  // world.
  requireProperty(!errorOf(AppStorage::init()), "the preference store of the fuzz world did not load");
  const auto error = restoreError(kInitialStore);
  if (error) failProperty("the fuzz world's own store was refused: " + *error);
  // The kept text is the store's own export after the restore, not kInitialStore itself, so resets
  // and comparisons use the exporter's exact form.
  initialStore_ = exportText();
}

std::string FuzzStoreWorld::exportText() {
  const auto task = DatabaseService::exportToJson();
  // A failed export aborts the run; after errorOf, wait() returns the text of a task that has
  // already finished.
  if (const auto error = errorOf(task)) failProperty("the store did not export: " + *error);
  return task.wait();
}

std::optional<std::string> FuzzStoreWorld::restoreError(const std::string& text) {
  // Nullopt once the import succeeded; any exception it raises becomes its what() text.
  return errorOf(DatabaseService::importFromJson(text));
}

void FuzzStoreWorld::resetStore() {
  // The world's own export must restore; if it is refused, the run aborts.
  if (const auto error = restoreError(initialStore_)) failProperty("the store's own export was refused: " + *error);
}

}  // namespace vandrelle::fuzz
