#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/database/row_operations.h"
#include "app/database/table.h"
#include "app/database/value.h"

namespace vandrelle {

class InvestmentHoldingsTable;

// One row of `investment_holdings`: a holding or liability position inside an account.
struct DriftInvestmentHolding {
  using TableType = InvestmentHoldingsTable;

  std::string id{};                                      // holding identifier
  std::string accountId{};                               // owning account
  std::string symbol{};                                  // ticker symbol, may be empty
  std::string name{};                                    // display name
  std::string assetClass{};                              // asset-class key
  std::string region{};                                  // region key
  std::string countryCode{};                             // country code, empty when none
  std::string sector{};                                  // sector, empty when none
  double units{};                                        // quantity held
  double price{};                                        // price of one unit in `currency`
  std::string currency{};                                // currency code
  double costBasis{};                                    // cost basis
  std::optional<double> appreciationRate{};              // appreciation rate in percent per period
  std::optional<std::string> appreciationRatePeriod{};   // "annual" or "monthly"; none reads as "annual"
  std::optional<std::string> lastUpdated{};              // date-time text of the last price or quantity update
  std::optional<std::string> acquisitionDate{};          // acquisition date-time text
};

// The insert/update record of `investment_holdings`: only present fields are written.
struct InvestmentHoldingsCompanion {
  using TableType = InvestmentHoldingsTable;

  Value<std::string> id{};
  Value<std::string> accountId{};
  Value<std::string> symbol{};
  Value<std::string> name{};
  Value<std::string> assetClass{};
  Value<std::string> region{};
  Value<std::string> countryCode{};
  Value<std::string> sector{};
  Value<double> units{};
  Value<double> price{};
  Value<std::string> currency{};
  Value<double> costBasis{};
  Value<double> appreciationRate{};
  Value<std::string> appreciationRatePeriod{};
  Value<std::string> lastUpdated{};
  Value<std::string> acquisitionDate{};
};

extern template class Table<DriftInvestmentHolding, InvestmentHoldingsCompanion>;

// The `investment_holdings` table; one per process.
class InvestmentHoldingsTable : public Table<DriftInvestmentHolding, InvestmentHoldingsCompanion> {
 public:
  static const InvestmentHoldingsTable& instance();

 private:
  InvestmentHoldingsTable();
};

}  // namespace vandrelle
