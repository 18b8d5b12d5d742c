#pragma once

#include <string>
#include <vector>

#include "app/models/account.h"
#include "app/models/investment_holding.h"

namespace vandrelle {

// The accounts and holdings as they stood at the end of one "yyyy-MM" month
// (DatabaseService::getHistoricalPositions).
//
// Threads: a plain value.
struct MonthPositions {
  std::string month;
  std::vector<Account> accounts;
  std::vector<InvestmentHolding> holdings;
};

}  // namespace vandrelle
