/*
 * Implements the HoldingsTest fixture: a local price server that answers chart requests from a
 * table filled by servePrice, direct row writers that skip DatabaseService logic, and readers that
 * turn snapshot rows into "month source value" strings. The write tests compare those strings, so
 * their order and number format matter.
 */
#include "tests/app/services/ledger/holdings_fixture.h"

#include <cstdio>

#include "app/database/account_snapshots_table.h"
#include "app/database/investment_holdings_table.h"
#include "platform/uuid/uuid.h"
#include "app/services/ledger/holding_mappers.h"
#include "tests/support/chart_request_day.h"

namespace vandrelle::testkit {

HoldingsTest::HoldingsTest() {
  // The sleeper does nothing, so waits routed through Clock return at once.
  Clock::setSleeperForTesting([](std::chrono::microseconds) {});
  // The handler runs on the server's thread while tests call servePrice, hence the mutex around
  // served_.
  prices_.handle("/", [this](const RecordedRequest& request) -> CannedResponse {
    const std::string prefix = "/v8/finance/chart/";
    if (request.path.starts_with(prefix)) {
      std::lock_guard lock(pricesMutex_);
      // The key is "ticker day", for example "ACME 2024-01-10", the same form servePrice builds
      // with toIsoDate. The day comes from chartRequestDay.
      const auto found = served_.find(request.path.substr(prefix.size()) + " " + chartRequestDay(request));
      if (found != served_.end()) {
        // The body holds one close price in the chart layout the price lookup reads.
        return {.body = R"({"chart":{"result":[{"indicators":{"quote":[{"close":[)" +
                        std::to_string(found->second) + "]}]}}]}}"};
      }
    }
    // Unknown tickers, days and paths get a 404, which the lookups treat as no price.
    return {.status = 404, .body = "{}"};
  });
}

void HoldingsTest::servePrice(const std::string& ticker, LocalDateTime day, double close) {
  std::lock_guard lock(pricesMutex_);
  served_[ticker + " " + toIsoDate(day)] = close;
}

// Builds a plain EUR holding with no symbol or acquisition date, named "Holding <id>".
InvestmentHolding HoldingsTest::holding(const std::string& id, const std::string& accountId,
                                        const std::string& assetClass, double units, double price) {
  return InvestmentHolding({.id = id, .accountId = accountId, .symbol = "", .name = "Holding " + id,
                            .assetClass = assetClass, .units = units, .price = price, .currency = "EUR"});
}

// Uses insertOrReplace with no account check, snapshot or balance update. This lets tests build
// states DatabaseService would refuse, such as a holding whose account is missing.
void HoldingsTest::storeHolding(const InvestmentHolding& holding) {
  await(DatabaseService::database().run([companion = createInvestmentHoldingCompanion(holding)](SqlSession& session) {
    InvestmentHoldingsTable::instance().insertOrReplace(session, companion);
  }));
}

// Each call gets a fresh uuid, so repeated calls for one month add rows instead of replacing them.
void HoldingsTest::storeHoldingSnapshot(const std::string& holdingId, const std::string& month, double pricePerUnit,
                                        const std::string& source, double units, const std::string& currency) {
  await(DatabaseService::database().run([=](SqlSession& session) {
    HoldingSnapshotsTable::instance().insert(
        session, DriftHoldingSnapshot{.id = newUuid(), .holdingId = holdingId, .month = month, .units = units,
                                      .pricePerUnit = pricePerUnit, .currency = currency, .source = source});
  }));
}

void HoldingsTest::storeAccountSnapshot(const std::string& accountId, const std::string& month, double balance,
                                        const std::string& source, const std::string& currency) {
  await(DatabaseService::database().run([=](SqlSession& session) {
    AccountSnapshotsTable::instance().insert(
        session, DriftAccountSnapshot{.id = newUuid(), .accountId = accountId, .month = month, .balance = balance,
                                      .currency = currency, .source = source});
  }));
}

// Ordered by month then source, so within a month "auto" comes before "manual"; the value shown is
// the per-unit price.
std::vector<std::string> HoldingsTest::holdingRows(const std::string& holdingId) {
  return await(DatabaseService::database().run([holdingId](SqlSession& session) {
    std::vector<std::string> rows;
    for (const auto& row : session.query("SELECT month, source, price_per_unit FROM holding_snapshots "
                                         "WHERE holding_id = ? ORDER BY month, source",
                                         {holdingId}))
      rows.push_back(row.text("month") + " " + row.text("source") + " " + shortNumber(row.real("price_per_unit")));
    return rows;
  }));
}

std::vector<std::string> HoldingsTest::accountRows(const std::string& accountId) {
  return await(DatabaseService::database().run([accountId](SqlSession& session) {
    std::vector<std::string> rows;
    for (const auto& row : session.query("SELECT month, source, balance FROM account_snapshots "
                                         "WHERE account_id = ? ORDER BY month, source",
                                         {accountId}))
      rows.push_back(row.text("month") + " " + row.text("source") + " " + shortNumber(row.real("balance")));
    return rows;
  }));
}

// Searches all holdings linearly. On a miss it records a failure and returns a blank holding so
// the test can go on.
InvestmentHolding HoldingsTest::storedHolding(const std::string& holdingId) {
  for (const auto& stored : await(DatabaseService::getInvestmentHoldings()))
    if (stored.id() == holdingId) return stored;
  ADD_FAILURE() << "no holding " << holdingId;
  return holding(holdingId, "", "", 0, 0);
}

// Prints six decimals, then trims trailing zeros and the dot: 10201 → "10201", 150.5 → "150.5",
// and a tiny negative like −1e-7 → "-0.000000" → "-0" → "0".
std::string shortNumber(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6f", value);
  std::string shown = text;
  shown.erase(shown.find_last_not_of('0') + 1);
  if (shown.back() == '.') shown.pop_back();
  return shown == "-0" ? "0" : shown;
}

}  // namespace vandrelle::testkit
