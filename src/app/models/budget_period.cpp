/*
 * Converts budget periods to and from their stored names; reading a name back goes through the
 * same name function, so the two directions cannot disagree.
 */
#include "app/models/budget_period.h"

namespace vandrelle {

std::string budgetPeriodName(BudgetPeriod period) {
  switch (period) {
    case BudgetPeriod::weekly:
      return "weekly";
    case BudgetPeriod::quarterly:
      return "quarterly";
    case BudgetPeriod::yearly:
      return "yearly";
    // Monthly leaves the switch so that every path ends in a return.
    case BudgetPeriod::monthly:
      break;
  }
  return "monthly";
}

BudgetPeriod budgetPeriodFromName(std::string_view name) {
  for (const auto period : {BudgetPeriod::weekly, BudgetPeriod::monthly, BudgetPeriod::quarterly,
                            BudgetPeriod::yearly}) {
    if (budgetPeriodName(period) == name) return period;
  }
  return BudgetPeriod::monthly;
}

}  // namespace vandrelle
