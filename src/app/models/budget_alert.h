#pragma once

#include <array>

namespace vandrelle {

// One alert level of a budget: a share of the limit in percent.
struct BudgetAlert {
  double threshold = 0;
  bool enabled = true;

  // 75 %, 90 % and 100 %, all enabled: the levels of a new budget.
  static constexpr std::array<BudgetAlert, 3> defaults() {
    return {BudgetAlert{75, true}, BudgetAlert{90, true}, BudgetAlert{100, true}};
  }
};

}  // namespace vandrelle
