#pragma once

#include <vector>

#include "app/database/holding_snapshots_table.h"
#include "app/models/account.h"
#include "app/models/investment_holding.h"
#include "app/services/ledger/calendar_month.h"

namespace vandrelle {

// What the month-end reads share.
//
// The holdings at the end of a past month, from the month's snapshot rows
// in the order the table gives them and the live holdings (name order):
// first each holding with a snapshot then, in the order the holdings first
// appear among the rows, with the units, price and currency of its last
// "manual" row (of its first row when it has none); then each appreciating
// holding without a snapshot, acquired before the month ended, valued by
// its rate. Rows of holdings that no longer exist are passed over.
//
// Threads: any; a pure function of its arguments.
std::vector<InvestmentHolding> holdingsAtMonthEnd(const std::vector<DriftHoldingSnapshot>& monthRows,
                                                  const std::vector<InvestmentHolding>& live,
                                                  const CalendarMonth& month);

// The account with the balance it had once its later transactions are undone.
Account withRewoundBalance(const Account& account, double balance);

}  // namespace vandrelle
