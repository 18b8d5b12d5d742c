/*
 * Declares the sixteen `investment_holdings` columns and builds the one table object from them.
 */
#include "app/database/investment_holdings_table.h"

#include "app/database/table_impl.h"

namespace vandrelle {

// Matches the extern template in the header, so the Table members for this row and companion are
// compiled here.
template class Table<DriftInvestmentHolding, InvestmentHoldingsCompanion>;

// Only id, account_id, symbol and name are required; the four optional row members give nullable
// columns without default, and an empty-text default such as that of country_code is written as
// DEFAULT ''.
InvestmentHoldingsTable::InvestmentHoldingsTable()
    : Table("investment_holdings", "DriftInvestmentHolding", "InvestmentHoldingsCompanion",
            {
                {"id", &DriftInvestmentHolding::id, &InvestmentHoldingsCompanion::id},
                {"account_id", &DriftInvestmentHolding::accountId, &InvestmentHoldingsCompanion::accountId, std::nullopt, "REFERENCES accounts (id) ON DELETE CASCADE"},
                {"symbol", &DriftInvestmentHolding::symbol, &InvestmentHoldingsCompanion::symbol},
                {"name", &DriftInvestmentHolding::name, &InvestmentHoldingsCompanion::name},
                {"asset_class", &DriftInvestmentHolding::assetClass, &InvestmentHoldingsCompanion::assetClass, "stocks"},
                {"region", &DriftInvestmentHolding::region, &InvestmentHoldingsCompanion::region, "global"},
                {"country_code", &DriftInvestmentHolding::countryCode, &InvestmentHoldingsCompanion::countryCode, ""},
                {"sector", &DriftInvestmentHolding::sector, &InvestmentHoldingsCompanion::sector, ""},
                {"units", &DriftInvestmentHolding::units, &InvestmentHoldingsCompanion::units, 0.0},
                {"price", &DriftInvestmentHolding::price, &InvestmentHoldingsCompanion::price, 0.0},
                {"currency", &DriftInvestmentHolding::currency, &InvestmentHoldingsCompanion::currency, "EUR"},
                {"cost_basis", &DriftInvestmentHolding::costBasis, &InvestmentHoldingsCompanion::costBasis, 0.0},
                {"appreciation_rate", &DriftInvestmentHolding::appreciationRate, &InvestmentHoldingsCompanion::appreciationRate},
                {"appreciation_rate_period", &DriftInvestmentHolding::appreciationRatePeriod, &InvestmentHoldingsCompanion::appreciationRatePeriod},
                {"last_updated", &DriftInvestmentHolding::lastUpdated, &InvestmentHoldingsCompanion::lastUpdated},
                {"acquisition_date", &DriftInvestmentHolding::acquisitionDate, &InvestmentHoldingsCompanion::acquisitionDate},
            }) {}

// The function-local static is built on the first call, and C++ runs that initialization once even
// with concurrent callers; later calls return the same object.
const InvestmentHoldingsTable& InvestmentHoldingsTable::instance() {
  static const InvestmentHoldingsTable table;
  return table;
}

}  // namespace vandrelle
