/*
 * Averages the report rows' "income" and "expenses" figures for the overview cards. of sums each
 * figure over all rows and divides by the row count, then derives savings and the rate from those
 * two averages.
 */
#include "app/screens/budgeting/overview_averages.h"

#include "platform/format/fixed_decimals.h"

namespace vandrelle {

double reportFigure(const ReportRow& row, const char* key) {
  const auto found = row.find(key);
  return found != row.end() && found->is_number() ? found->get<double>() : 0;
}

OverviewAverages OverviewAverages::of(const std::vector<ReportRow>& rows) {
  OverviewAverages averages;
  if (rows.empty()) return averages;
  double income = 0;
  double expenses = 0;
  for (const auto& row : rows) {
    income += reportFigure(row, "income");
    expenses += reportFigure(row, "expenses");
  }
  const double count = static_cast<double>(rows.size());
  averages.income = income / count;
  averages.expenses = expenses / count;
  averages.savings = averages.income - averages.expenses;
  // Example: average income 4,000 and expenses 3,000 give savings 1,000 and a rate of 25; spending
  // above income gives a negative rate.
  averages.savingsRate = averages.income > 0 ? averages.savings / averages.income * 100 : 0;
  return averages;
}

std::string OverviewAverages::savingsRateText() const { return formatFixed(savingsRate, 1) + "%"; }

}  // namespace vandrelle
