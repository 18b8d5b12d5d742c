#pragma once

#include <string>
#include <vector>

#include "app/models/account.h"
#include "app/models/investment_holding.h"
#include "app/services/market/exchange_rate_service.h"
#include "app/widgets/charts/allocation_side.h"

namespace vandrelle {

// One key of an allocation donut and its amount in the display currency
// (an asset amount keeps its sign; a debt amount is never negative).
struct AllocationGroup {
  std::string key;
  double amount = 0;

  bool operator==(const AllocationGroup&) const = default;
};

// What one allocation donut draws: its keys largest first, the base of the
// percentages and the total it prints. Among the assets the keys are sorted
// and shared out by their absolute amounts while the printed total keeps the
// signs; among the debts all three use the amounts as they are. Keys of equal
// size keep the order in which they were first met.
struct AllocationGrouping {
  std::vector<AllocationGroup> groups;
  double shareBase = 0;
  double printedTotal = 0;

  bool empty() const { return groups.empty(); }
  // A group's share of the base in percent; 0 when the base is not above 0.
  double percentOf(const AllocationGroup& group) const;
};

// Groups accounts and holdings for one donut, in `displayCurrency`. An amount
// in another currency is divided by its entry in `rates`; a record whose
// currency has no entry above 0 is left out. A holding is worth units ×
// price (exactly 0 is left out) and goes to the debts when it passes
// isDebtHolding, to the assets otherwise, under its lower-cased class. An
// account that some holding of `holdings` names as its account is counted
// only through those holdings.
//   Assets: accounts above 0, under "debt" for a line of credit and "cash"
//   for every other type.
//   Debts: lines of credit, loans, mortgages, credit cards and every account
//   below 0, by absolute amount (0 left out): a negative checking account is
//   "overdraft", a negative broker account "margin_debt", any other under its
//   lower-cased type; a broker account that is not negative is left out.
//
// Threads: any.
AllocationGrouping groupAllocation(AllocationSide side, const std::vector<Account>& accounts,
                                   const std::vector<InvestmentHolding>& holdings, const std::string& displayCurrency,
                                   const ExchangeRates& rates);

// The donuts' debt test of a holding: the asset class whose id equals its
// class text exactly as stored (cash when none does) is a liability, or the
// lower-cased text contains "mortgage", "loan" or "debt".
bool isDebtHolding(const InvestmentHolding& holding);

}  // namespace vandrelle
