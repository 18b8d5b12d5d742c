#pragma once

#include <optional>
#include <vector>

#include "app/services/planning/projection_point.h"

namespace vandrelle {

// Projects net worth forward month by month: each month grows by the monthly
// share of the annual return, adds the contribution during the first
// `contributionYears` years and, from `withdrawAfterYears` years on,
// withdraws either the fixed amount or the yearly rate's monthly share of the
// current value. The value has no lower bound.
//
// Threads: any; pure.
class ProjectionService {
 public:
  ProjectionService() = delete;

  struct Assumptions {
    int contributionYears = 0;
    // When given, the withdrawal rate is not used.
    std::optional<double> fixedMonthlyWithdrawal{};
    int withdrawAfterYears = 0;
    int totalYears = 0;
    double startValue = 0;
    double annualReturnPercent = 0;
    double inflationPercent = 0;
    double monthlyContribution = 0;
    // Percent of the current value per year.
    double withdrawalRatePercent = 0;
  };

  // One point per year, year 0 (the start value) to `totalYears`; empty when
  // `totalYears` is below 1. Never fails: returns or inflation of -100 % or
  // less give whatever the arithmetic yields (zero, infinite or NaN).
  static std::vector<ProjectionPoint> projectNetWorth(const Assumptions& assumptions);
};

}  // namespace vandrelle
