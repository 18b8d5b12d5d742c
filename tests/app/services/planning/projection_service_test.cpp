/*
 * Tests the net worth projection, which gives one point per year from year 0 to totalYears. Each
 * point is built from monthly steps of growth, contribution and withdrawal, and its real value is
 * deflated by inflation. The cases trace contribution and withdrawal schedules, monthly
 * compounding, rate-based withdrawals, and returns of -100 % and below.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/services/planning/projection_service.h"

namespace vandrelle::testkit {
namespace {

using Assumptions = ProjectionService::Assumptions;

// No case sets inflation, so nominal and real values match at every expected point.
struct ProjectionCase {
  const char* label;
  Assumptions assumptions;
  std::vector<ProjectionPoint> expected;
};

TEST(ProjectionService, ProjectsYearlyPointsFromMonthlySteps) {
  // Zero or negative years give no points at all, not even year 0. Fixed withdrawals are not
  // floored at zero: 1000 - 12 × 50 = 400, then 400 - 600 = -200. A fixed 10 a month takes
  // precedence over a 50 % rate, giving 1000 - 120 = 880. Contributions and withdrawals in the
  // same months net 12 × (100 - 30) = 840. With contributionYears 1 and withdrawAfterYears 5, year
  // 2 neither adds nor takes anything.
  const std::vector<ProjectionCase> cases = {
      {"no years", {.totalYears = 0, .startValue = 500}, {}},
      {"negative years", {.totalYears = -3, .startValue = 500}, {}},
      {"one year at rest", {.withdrawAfterYears = 5, .totalYears = 1, .startValue = 800}, {{0, 800, 800}, {1, 800, 800}}},
      {"contributions, then a pause before withdrawals",
       {.contributionYears = 1, .withdrawAfterYears = 5, .totalYears = 2, .monthlyContribution = 100},
       {{0, 0, 0}, {1, 1200, 1200}, {2, 1200, 1200}}},
      {"a fixed withdrawal from the first month",
       {.fixedMonthlyWithdrawal = 50, .withdrawAfterYears = 0, .totalYears = 2, .startValue = 1000},
       {{0, 1000, 1000}, {1, 400, 400}, {2, -200, -200}}},
      {"the fixed withdrawal wins over the rate",
       {.fixedMonthlyWithdrawal = 10, .withdrawAfterYears = 0, .totalYears = 1, .startValue = 1000,
        .withdrawalRatePercent = 50},
       {{0, 1000, 1000}, {1, 880, 880}}},
      {"neither a fixed withdrawal nor a rate withdraws nothing",
       {.withdrawAfterYears = 0, .totalYears = 1, .startValue = 1000}, {{0, 1000, 1000}, {1, 1000, 1000}}},
      {"contributions and withdrawals in the same months",
       {.contributionYears = 1, .fixedMonthlyWithdrawal = 30, .withdrawAfterYears = 0, .totalYears = 1,
        .monthlyContribution = 100},
       {{0, 0, 0}, {1, 840, 840}}},
  };
  for (const auto& c : cases) {
    const auto points = ProjectionService::projectNetWorth(c.assumptions);
    ASSERT_EQ(c.expected.size(), points.size()) << c.label;
    for (std::size_t i = 0; i < points.size(); ++i) {
      EXPECT_EQ(c.expected[i].year, points[i].year) << c.label;
      EXPECT_NEAR(c.expected[i].nominalValue, points[i].nominalValue, 1e-9) << c.label << " year " << i;
      EXPECT_NEAR(c.expected[i].realValue, points[i].realValue, 1e-9) << c.label << " year " << i;
    }
  }
}

TEST(ProjectionService, ReturnCompoundsMonthlyAndInflationDeflatesTheRealValue) {
  const auto points = ProjectionService::projectNetWorth(
      {.totalYears = 2, .startValue = 1000, .annualReturnPercent = 10, .inflationPercent = 5});
  ASSERT_EQ(3u, points.size());
  // Reaching exactly 1100 after twelve months means the monthly factor is the twelfth root of
  // 1.10. Dividing a tenth by twelve instead would compound to about 1104.71.
  EXPECT_NEAR(1100, points[1].nominalValue, 1e-7);
  EXPECT_NEAR(1210, points[2].nominalValue, 1e-7);
  // The real value is divided by 1.05 for each elapsed year.
  EXPECT_NEAR(1100 / 1.05, points[1].realValue, 1e-7);
  EXPECT_NEAR(1210 / (1.05 * 1.05), points[2].realValue, 1e-7);
}

TEST(ProjectionService, ARateWithdrawalTakesItsMonthlyShareOfTheGrownValue) {
  // 12 % a year is 1 % a month of the value after growth and contribution.
  const auto points = ProjectionService::projectNetWorth({.contributionYears = 1, .withdrawAfterYears = 0,
                                                          .totalYears = 1, .startValue = 1000,
                                                          .monthlyContribution = 100, .withdrawalRatePercent = 12});
  double expected = 1000;
  // A zero return keeps growth at 1, so each month adds 100 and then keeps 99 % of the total.
  for (int month = 0; month < 12; ++month) expected = (expected + 100) * 0.99;
  ASSERT_EQ(2u, points.size());
  EXPECT_NEAR(expected, points[1].nominalValue, 1e-9);
}

TEST(ProjectionService, AReturnOfMinusOneHundredPercentWipesTheValueWithoutFailing) {
  const auto wiped = ProjectionService::projectNetWorth({.totalYears = 1, .startValue = 1000, .annualReturnPercent = -100});
  ASSERT_EQ(2u, wiped.size());
  // A -100 % return leaves nothing after year 1, and no error is raised.
  EXPECT_EQ(0, wiped[1].nominalValue);
  const auto undefined =
      ProjectionService::projectNetWorth({.totalYears = 1, .startValue = 1000, .annualReturnPercent = -150});
  ASSERT_EQ(2u, undefined.size());
  // Below -100 % the value is NaN, yet the point is still returned rather than an error being
  // raised.
  EXPECT_TRUE(std::isnan(undefined[1].nominalValue));
}

}  // namespace
}  // namespace vandrelle::testkit
