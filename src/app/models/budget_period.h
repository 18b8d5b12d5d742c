#pragma once

#include <string>
#include <string_view>

namespace vandrelle {

// The period of a budget's limit, stored by its name.
enum class BudgetPeriod { weekly, monthly, quarterly, yearly };

// "weekly", "monthly", "quarterly" or "yearly".
std::string budgetPeriodName(BudgetPeriod period);
// The period of a stored name; an unknown name reads as monthly.
BudgetPeriod budgetPeriodFromName(std::string_view name);

}  // namespace vandrelle
