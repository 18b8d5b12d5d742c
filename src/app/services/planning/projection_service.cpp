/*
 * Simulates net worth month by month and appends a point at the end of each full year, holding the
 * nominal value and that value divided by the inflation accumulated so far.
 */
#include "app/services/planning/projection_service.h"

#include <cmath>

namespace vandrelle {
namespace {

constexpr int kMonthsPerYear = 12;

// Compounds back to the annual rate over 12 months: 12 % a year gives about 1.00949 a month, and
// twelve such months give 1.12.
double monthlyFactor(double annualPercent) { return std::pow(1 + annualPercent / 100, 1.0 / kMonthsPerYear); }

double withdrawalOf(const ProjectionService::Assumptions& a, double value) {
  if (a.fixedMonthlyWithdrawal) return *a.fixedMonthlyWithdrawal;
  // A yearly rate of 4 % on a value of 300000 gives 1000 for the month.
  if (a.withdrawalRatePercent > 0) return a.withdrawalRatePercent / 100 / kMonthsPerYear * value;
  return 0;
}

}  // namespace

std::vector<ProjectionPoint> ProjectionService::projectNetWorth(const Assumptions& a) {
  if (a.totalYears < 1) return {};
  const double growth = monthlyFactor(a.annualReturnPercent);
  const double inflation = monthlyFactor(a.inflationPercent);
  std::vector<ProjectionPoint> points{{0, a.startValue, a.startValue}};
  double value = a.startValue;
  double deflator = 1;
  const int months = a.totalYears * kMonthsPerYear;
  for (int month = 1; month <= months; ++month) {
    // Years are zero-based, so months 1 to 12 belong to year 0; with contributionYears 2,
    // contributions run through month 24.
    const int year = (month - 1) / kMonthsPerYear;
    value *= growth;
    if (year < a.contributionYears) value += a.monthlyContribution;
    // The withdrawal comes after growth and the contribution, so a rate applies to the grown
    // value.
    if (year >= a.withdrawAfterYears) value -= withdrawalOf(a, value);
    deflator *= inflation;
    if (month % kMonthsPerYear == 0) points.push_back({month / kMonthsPerYear, value, value / deflator});
  }
  return points;
}

}  // namespace vandrelle
