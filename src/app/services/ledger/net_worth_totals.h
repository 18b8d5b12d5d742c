#pragma once

#include <map>
#include <string>
#include <vector>

#include "app/services/ledger/conversion_memo.h"
#include "app/services/ledger/report_rows.h"

namespace vandrelle {

// The running net-worth totals of the series' months, in the base currency.
// Every month starts at 0.
//
// Threads: one caller; adding may block on a rate lookup (ConversionMemo).
class NetWorthTotals {
 public:
  NetWorthTotals(const std::vector<std::string>& months, std::string baseCurrency, ConversionMemo& conversions);

  // Adds one holding's value at a month, converted from `currency`;
  // subtracts it for a liability. A month not yet listed starts at 0.
  void addHoldingValue(const std::string& month, double value, const std::string& currency, bool isLiability);
  // Adds an account's balance at a month, converted from `currency`.
  void addBalance(const std::string& month, double balance, const std::string& currency);
  // Replaces a month's total.
  void set(const std::string& month, double total);

  // One row per month, ascending: "month" and "netWorth".
  std::vector<ReportRow> rows() const;

 private:
  std::string baseCurrency_;
  ConversionMemo& conversions_;  // not owned
  std::map<std::string, double> totals_;
};

}  // namespace vandrelle
