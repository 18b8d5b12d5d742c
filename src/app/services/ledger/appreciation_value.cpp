/*
 * Estimates an appreciating holding's value at the end of a month by compounding its cost basis at
 * the holding's annual rate over the whole days since acquisition.
 */
#include "app/services/ledger/appreciation_value.h"

#include <chrono>
#include <cmath>

#include "platform/text/ascii.h"

namespace vandrelle {
namespace {

constexpr double kDaysPerYear = 365.25;

}  // namespace

bool isAppreciatingHolding(const InvestmentHolding& holding) {
  const auto assetClass = asciiLowerCase(holding.assetClass());
  return assetClass == "real_estate" || assetClass == "private_equity";
}

double appreciationValueAt(const InvestmentHolding& holding, const CalendarMonth& month) {
  using std::chrono::hours;
  // For March, this is 24 hours before April's first day starts.
  const auto valuedAt = Clock::toInstant(month.next().firstDay()) - hours(24);
  const auto elapsed = valuedAt - Clock::toInstant(*holding.acquisitionDate());
  const auto days = static_cast<double>(std::chrono::duration_cast<std::chrono::days>(elapsed).count());
  const double annualRate = holding.annualAppreciationRate().value_or(0);
  // For example, a cost basis of 1000 at a rate of 5 after 1461 days (four 365.25-day years) gives
  // 1000 × 1.05^4 ≈ 1215.51.
  return holding.costBasis() * std::pow(1 + annualRate / 100, days / kDaysPerYear);
}

}  // namespace vandrelle
