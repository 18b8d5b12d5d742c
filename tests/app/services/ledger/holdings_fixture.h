#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "app/database/holding_snapshots_table.h"
#include "app/models/investment_holding.h"
#include "tests/app/services/ledger/ledger_fixture.h"

namespace vandrelle::testkit {

// A ledger test with a local market-data server for every price service.
// The server answers a historical price only for the days given to
// `servePrice` (by ticker); everything else gets 404. Waits between retries
// return at once.
class HoldingsTest : public LedgerTest {
 protected:
  HoldingsTest();

  void servePrice(const std::string& ticker, LocalDateTime day, double close);

  // Shorthands; unnamed fields take plain values (EUR, region "global").
  static InvestmentHolding holding(const std::string& id, const std::string& accountId,
                                   const std::string& assetClass, double units, double price);

  // Writes rows as given, without any of the engine's follow-ups.
  void storeHolding(const InvestmentHolding& holding);
  void storeHoldingSnapshot(const std::string& holdingId, const std::string& month, double pricePerUnit,
                            const std::string& source, double units = 1, const std::string& currency = "EUR");
  void storeAccountSnapshot(const std::string& accountId, const std::string& month, double balance,
                            const std::string& source, const std::string& currency = "EUR");

  // "month source price" for each row of the holding, month ascending (then source).
  std::vector<std::string> holdingRows(const std::string& holdingId);
  // "month source balance" for each row of the account, month ascending (then source).
  std::vector<std::string> accountRows(const std::string& accountId);
  InvestmentHolding storedHolding(const std::string& holdingId);

  LocalHttpServer prices_;

 private:
  std::mutex pricesMutex_;
  std::map<std::string, double> served_;  // guarded by pricesMutex_; "ticker day" → close
  ScopedEnvironmentVariable yahooHost_{"VANDRELLE_YAHOO_HOST", prices_.baseUrl()};
  ScopedEnvironmentVariable stooqHost_{"VANDRELLE_STOOQ_HOST", prices_.baseUrl()};
  ScopedEnvironmentVariable coinGeckoHost_{"VANDRELLE_COINGECKO_HOST", prices_.baseUrl()};
};

// A number as the row texts show it: up to six significant decimals, no
// trailing zeros ("10201", "198.005").
std::string shortNumber(double value);

}  // namespace vandrelle::testkit
