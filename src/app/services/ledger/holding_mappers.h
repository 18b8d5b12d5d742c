#pragma once

#include "app/database/investment_holdings_table.h"
#include "app/models/investment_holding.h"

namespace vandrelle {

// Conversions between stored holding rows and InvestmentHolding records.
// A NULL rate period reads as "annual"; a date text that does not parse
// throws std::runtime_error, failing the whole read. The companion carries
// all 16 columns (an absent optional is written as NULL), so an update
// through it rewrites the whole row; making one refuses a date no read could
// parse back (storable_values.h).
//
// Threads: any.
InvestmentHolding mapInvestmentHolding(DriftInvestmentHolding row);
InvestmentHoldingsCompanion createInvestmentHoldingCompanion(const InvestmentHolding& holding);

}  // namespace vandrelle
