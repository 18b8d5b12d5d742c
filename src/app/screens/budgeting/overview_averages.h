#pragma once

#include <string>
#include <vector>

#include "app/services/ledger/report_rows.h"

namespace vandrelle {

// The four averages of the overview tab over the rows of the twelve-month
// report ("income" and "expenses" of each month, every row counting, the
// current month included). No rows give 0 everywhere; the savings rate is 0
// unless the average income is above 0.
//
// Threads: any.
struct OverviewAverages {
  double income = 0;
  double expenses = 0;
  double savings = 0;
  double savingsRate = 0;  // percent

  static OverviewAverages of(const std::vector<ReportRow>& rows);

  // The rate with one decimal: "75.0%".
  std::string savingsRateText() const;
};

// A report row's figure under `key`; 0 when it is missing or not a number.
double reportFigure(const ReportRow& row, const char* key);

}  // namespace vandrelle
