/*
 * Describes the projection tab's editable assumptions as a table of rows and maps each row between
 * its stored field, its slider position and its text. For display, rowShown picks which of the two
 * withdrawal rows appears, fieldValue and sliderPosition place the slider, and valueText labels
 * it. A moved slider goes back through valueAtSlider and setField. projectionInputs hands the
 * assumptions to ProjectionService, and projectionSummary reads the points that come back.
 */
#include "app/screens/net_worth/projection_assumptions.h"

#include <algorithm>
#include <stdexcept>

#include "app/screens/net_worth/projection_scales.h"
#include "app/widgets/charts/chart_texts.h"
#include "platform/format/fixed_decimals.h"
#include "platform/format/rounding.h"

namespace vandrelle::projections {
namespace {

using Field = AssumptionField;
using Scale = AssumptionScale;

// kTrackStep moves a 0..1 track position by a hundredth per key press on the amount and return
// rows; kPercentStep moves the percent rows by a tenth of a percent.
constexpr double kTrackStep = 0.01;
constexpr double kPercentStep = 0.1;

// Rows on the amount or returnPercent scale have slider bounds 0..1 because their slider holds a
// track position, while their dialog bounds hold the value itself. Each of the eight fields has
// exactly one row here, so assumptionRow always finds one.
const std::vector<AssumptionRow> kRows = {
    {Field::monthlyContribution, "monthly_contribution", "Monthly contribution", "Monthly contribution", Scale::amount, 0, 1, kTrackStep, 0,
     kAmountTrackTop},
    {Field::contributionYears, "contribution_years", "Contribution until year", "Contribution duration (years)", Scale::years, 1, 50, 1, 1,
     60},
    {Field::expectedReturn, "expected_return", "Expected annual return", "Expected annual return (%)", Scale::returnPercent, 0, 1,
     kTrackStep, -50, 50},
    {Field::inflation, "inflation", "Inflation", "Inflation (%)", Scale::percent, 0, 8, kPercentStep, 0, 20},
    {Field::totalYears, "total_years", "Total years", "Total projection years", Scale::years, 1, 50, 1, 1, 60},
    {Field::withdrawAfterYears, "withdraw_after_years", "Start withdrawing after", "Start withdrawing after (years)", Scale::years, 0, 50, 1,
     0, 60},
    {Field::fixedMonthlyWithdrawal, "fixed_monthly_withdrawal", "Fixed monthly withdrawal", "Fixed monthly withdrawal", Scale::amount, 0, 1,
     kTrackStep, 0, kAmountTrackTop},
    {Field::withdrawalRate, "withdrawal_rate", "Withdrawal rate", "Annual withdrawal rate (%)", Scale::percent, 0, 10, kPercentStep, 0,
     15},
};

// Halves round away from zero before the cast, so 24.5 gives 25 and 24.4 gives 24; the cast then
// only drops a zero fraction.
int wholeYears(double value) { return static_cast<int>(roundHalfAwayFromZero(value)); }

}  // namespace

const std::vector<AssumptionRow>& assumptionRows() { return kRows; }

const AssumptionRow& assumptionRow(AssumptionField field) {
  const auto row = std::find_if(kRows.begin(), kRows.end(), [field](const AssumptionRow& r) { return r.field == field; });
  // Every enumerator has a row, so only a value outside the enum reaches this throw.
  if (row == kRows.end()) throw std::invalid_argument("no assumption row for this field");
  return *row;
}

bool rowShown(AssumptionField field, const ProjectionAssumptions& assumptions) {
  if (field == Field::fixedMonthlyWithdrawal) return assumptions.useFixedWithdrawal;
  if (field == Field::withdrawalRate) return !assumptions.useFixedWithdrawal;
  return true;
}

double fieldValue(const ProjectionAssumptions& assumptions, AssumptionField field) {
  switch (field) {
    case Field::monthlyContribution: return assumptions.monthlyContribution;
    // The int year fields widen to double here, so every row reads back on one numeric type.
    case Field::contributionYears: return assumptions.contributionYears;
    case Field::expectedReturn: return assumptions.expectedReturn;
    case Field::inflation: return assumptions.inflation;
    case Field::totalYears: return assumptions.totalYears;
    case Field::withdrawAfterYears: return assumptions.withdrawAfterYears;
    case Field::fixedMonthlyWithdrawal: return assumptions.fixedMonthlyWithdrawal;
    case Field::withdrawalRate: return assumptions.withdrawalRate;
  }
  // Reached only for a value that matches no enumerator, such as an integer cast to the enum.
  throw std::invalid_argument("unknown assumption field");
}

void setField(ProjectionAssumptions& assumptions, AssumptionField field, double value) {
  switch (field) {
    case Field::monthlyContribution: assumptions.monthlyContribution = value; return;
    // A slider value of 24.6 is stored as 25; the double fields below keep the value unrounded.
    case Field::contributionYears: assumptions.contributionYears = wholeYears(value); return;
    case Field::expectedReturn: assumptions.expectedReturn = value; return;
    case Field::inflation: assumptions.inflation = value; return;
    case Field::totalYears: assumptions.totalYears = wholeYears(value); return;
    case Field::withdrawAfterYears: assumptions.withdrawAfterYears = wholeYears(value); return;
    case Field::fixedMonthlyWithdrawal: assumptions.fixedMonthlyWithdrawal = value; return;
    case Field::withdrawalRate: assumptions.withdrawalRate = value; return;
  }
  throw std::invalid_argument("unknown assumption field");
}

std::string valueText(const AssumptionRow& row, double value, const std::string& symbol) {
  switch (row.scale) {
    case Scale::amount: return amountText(symbol, value);
    // Zero decimals, so an unrounded 24.6 still reads "25 yrs".
    case Scale::years: return formatFixed(value, 0) + " yrs";
    case Scale::returnPercent:
    // Both percent scales share one decimal: 5 reads "5.0%".
    case Scale::percent: return formatFixed(value, 1) + "%";
  }
  throw std::invalid_argument("unknown assumption scale");
}

double sliderPosition(const AssumptionRow& row, double value) {
  switch (row.scale) {
    case Scale::amount: return contribSliderFromValue(value);
    case Scale::returnPercent: return returnSliderFromValue(value);
    case Scale::years:
    // Here the track position is the value itself, clamped to the slider range. A typed inflation
    // of 15 therefore keeps 15 in the field while the slider rests at 8.
    case Scale::percent: return std::clamp(value, row.sliderMin, row.sliderMax);
  }
  throw std::invalid_argument("unknown assumption scale");
}

double valueAtSlider(const AssumptionRow& row, double position) {
  switch (row.scale) {
    case Scale::amount: return contribValueFromSlider(position);
    case Scale::returnPercent: return returnValueFromSlider(position);
    case Scale::years:
    // The position passes through unchanged; year rows are rounded afterwards by setField.
    case Scale::percent: return position;
  }
  throw std::invalid_argument("unknown assumption scale");
}

ProjectionService::Assumptions projectionInputs(const ProjectionAssumptions& assumptions, double startValue) {
  const bool fixed = assumptions.useFixedWithdrawal;
  // In fixed mode the rate is sent as 0, and in rate mode the fixed amount as nullopt, so the
  // service sees a single withdrawal. The designators must follow the member order of
  // ProjectionService::Assumptions, as C++ requires.
  return {.contributionYears = assumptions.contributionYears,
          .fixedMonthlyWithdrawal = fixed ? std::optional<double>(assumptions.fixedMonthlyWithdrawal) : std::nullopt,
          .withdrawAfterYears = assumptions.withdrawAfterYears,
          .totalYears = assumptions.totalYears,
          .startValue = startValue,
          .annualReturnPercent = assumptions.expectedReturn,
          .inflationPercent = assumptions.inflation,
          .monthlyContribution = assumptions.monthlyContribution,
          .withdrawalRatePercent = fixed ? 0 : assumptions.withdrawalRate};
}

ProjectionSummary projectionSummary(const std::vector<ProjectionPoint>& points,
                                    const ProjectionAssumptions& assumptions) {
  // Thrown before back(), which would be undefined on an empty vector.
  if (points.empty()) throw std::invalid_argument("a projection summary needs at least one point");
  const double finalReal = points.back().realValue;
  // For example, rate mode at 4 % with a final real value of 1,000,000 gives 40,000; fixed mode at
  // 2,000 a month gives 24,000.
  const double annual = assumptions.useFixedWithdrawal ? 12 * assumptions.fixedMonthlyWithdrawal
                                                       : assumptions.withdrawalRate / 100 * finalReal;
  return {.finalRealValue = finalReal, .annualWithdrawal = annual};
}

}  // namespace vandrelle::projections
