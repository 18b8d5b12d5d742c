/*
 * Unit tests for the projection maths behind the projections tab. They cover how slider positions
 * map to amounts and percents, how typed text is parsed and clamped, and how rows show their
 * values. They also cover how the withdrawal type picks what is projected, and how the chart's
 * axis, labels and tooltip are derived. Each test runs plain functions over a table of cases and
 * prints the case beside any failed expectation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "app/screens/net_worth/projection_assumptions.h"
#include "app/screens/net_worth/projection_chart_axis.h"
#include "app/screens/net_worth/projection_scales.h"
#include "app/screens/net_worth/typed_value.h"
#include "app/widgets/charts/net_worth_chart_figures.h"

namespace vandrelle::projections {
namespace {

using Field = AssumptionField;

// A slider position on 0..1 and the value it stands for; each case is checked in both directions.
struct ScaleCase {
  double position;
  double value;
};

TEST(ProjectionScales, AmountTrackIsCubicBothWays) {
  // The cases fit value = 50000 × position³: 0.5 gives 6250 and 0.1 gives 50, so small amounts
  // take up most of the track.
  const ScaleCase cases[] = {{1, 50000}, {0.5, 6250}, {0, 0}, {0.1, 50}};
  for (const auto& c : cases) {
    EXPECT_NEAR(c.value, contribValueFromSlider(c.position), 1e-9) << c.position;
    EXPECT_NEAR(c.position, contribSliderFromValue(c.value), 1e-12) << c.value;
  }
  EXPECT_DOUBLE_EQ(50000, contribValueFromSlider(1.5)) << "a position past the track is clamped";
  EXPECT_DOUBLE_EQ(0, contribValueFromSlider(-1));
  EXPECT_DOUBLE_EQ(1, contribSliderFromValue(80000)) << "an amount past the track rests at its end";
  EXPECT_DOUBLE_EQ(0, contribSliderFromValue(-20));
}

TEST(ProjectionScales, ReturnTrackHasThreePiecesBothWays) {
  // The three pieces are 0..0.2 for -50..0, 0.2..0.8 for 0..20 and 0.8..1 for 20..50; for example,
  // 0.35 is a quarter of the way along the middle piece, which is 5.
  const ScaleCase cases[] = {{0, -50}, {0.1, -25}, {0.2, 0}, {0.35, 5}, {0.8, 20}, {0.9, 35}, {1, 50}};
  for (const auto& c : cases) {
    EXPECT_NEAR(c.value, returnValueFromSlider(c.position), 1e-9) << c.position;
    EXPECT_NEAR(c.position, returnSliderFromValue(c.value), 1e-12) << c.value;
  }
  EXPECT_DOUBLE_EQ(50, returnValueFromSlider(2));
  EXPECT_DOUBLE_EQ(0, returnSliderFromValue(-80)) << "the percent is clamped to -50..50 first";
  EXPECT_DOUBLE_EQ(1, returnSliderFromValue(70));
}

struct TypedCase {
  Field field;
  const char* text;
  std::optional<double> stored;  // none: the field keeps its value
};

TEST(TypedValue, IsClampedToTheDialogRangeAndYearsAreWhole) {
  // Values are clamped to the row's dialog range, and year fields are rounded to whole years: 12.5
  // becomes 13, and 0.4 becomes 1 for contribution years but 0 for withdraw-after. Text that does
  // not parse, including an empty string or a decimal comma, leaves the field as it was, while an
  // exponent such as 1e3 is read.
  const TypedCase cases[] = {
      {Field::inflation, "100", 20},
      {Field::inflation, " 3.25 ", 3.25},
      {Field::totalYears, "60.6", 60},
      {Field::totalYears, "12.5", 13},
      {Field::contributionYears, "0.4", 1},
      {Field::withdrawAfterYears, "0.4", 0},
      {Field::withdrawAfterYears, "2.5", 3},
      {Field::expectedReturn, "-80", -50},
      {Field::withdrawalRate, "15.5", 15},
      {Field::monthlyContribution, "75000", 50000},
      {Field::fixedMonthlyWithdrawal, "1e3", 1000},
      {Field::inflation, "abc", std::nullopt},
      {Field::inflation, "", std::nullopt},
      {Field::inflation, "1,5", std::nullopt},
  };
  for (const auto& c : cases) {
    const AssumptionRow& row = assumptionRow(c.field);
    ProjectionAssumptions assumptions;
    const double before = fieldValue(assumptions, c.field);
    // A nullopt means the text was rejected, so setField is skipped and the default value stays.
    if (auto typed = readTypedValue(c.text, row.dialogMin, row.dialogMax)) setField(assumptions, c.field, *typed);
    EXPECT_DOUBLE_EQ(c.stored.value_or(before), fieldValue(assumptions, c.field)) << row.label << " " << c.text;
  }
}

TEST(TypedValue, PrefillHasTwoDecimals) {
  EXPECT_EQ("25.00", typedValuePrefill(25));
  EXPECT_EQ("-12.50", typedValuePrefill(-12.5));
  EXPECT_EQ("6250.00", typedValuePrefill(6250));
}

TEST(ProjectionAssumptions, RowsShowTheirValuesAndRestTheSliderAtTheTrackEnd) {
  struct Case {
    Field field;
    double value;
    const char* text;
    double position;
  };
  // The text shows the full value while the slider stops at its track end: 60 years rests at 50,
  // 20% inflation at 8 and a 15% rate at 10. The amount rows use the cubic track, so €500 sits at
  // the cube root of 0.01.
  const Case cases[] = {
      {Field::monthlyContribution, 500, "€500", 0.2154434690031884},
      {Field::contributionYears, 25, "25 yrs", 25},
      {Field::totalYears, 60, "60 yrs", 50},
      {Field::expectedReturn, 5, "5.0%", 0.35},
      {Field::inflation, 20, "20.0%", 8},
      {Field::withdrawalRate, 4, "4.0%", 4},
      {Field::withdrawalRate, 15, "15.0%", 10},
      {Field::fixedMonthlyWithdrawal, 2000, "€2000", 0.3419951893353394},
  };
  for (const auto& c : cases) {
    const AssumptionRow& row = assumptionRow(c.field);
    EXPECT_EQ(c.text, valueText(row, c.value, "€")) << row.label;
    EXPECT_NEAR(c.position, sliderPosition(row, c.value), 1e-12) << row.label;
  }
  // The slider value keeps its fraction; only setField rounds it, turning 24.6 into 25.
  EXPECT_DOUBLE_EQ(24.6, valueAtSlider(assumptionRow(Field::totalYears), 24.6)) << "rounded when stored";
  ProjectionAssumptions assumptions;
  setField(assumptions, Field::totalYears, 24.6);
  EXPECT_EQ(25, assumptions.totalYears);
}

TEST(ProjectionAssumptions, TheWithdrawalTypeChoosesARowAndWhatIsProjected) {
  ProjectionAssumptions assumptions;
  EXPECT_TRUE(rowShown(Field::withdrawalRate, assumptions));
  EXPECT_FALSE(rowShown(Field::fixedMonthlyWithdrawal, assumptions));
  // With the default rate type, the 4% rate is projected, no fixed amount is set, and the start
  // value passes through unchanged.
  auto inputs = projectionInputs(assumptions, 1200);
  EXPECT_FALSE(inputs.fixedMonthlyWithdrawal);
  EXPECT_DOUBLE_EQ(4, inputs.withdrawalRatePercent);
  EXPECT_DOUBLE_EQ(1200, inputs.startValue);

  assumptions.useFixedWithdrawal = true;
  EXPECT_FALSE(rowShown(Field::withdrawalRate, assumptions));
  EXPECT_TRUE(rowShown(Field::fixedMonthlyWithdrawal, assumptions));
  // In fixed mode the rate sent is 0, and the default 2000 a month is sent instead.
  inputs = projectionInputs(assumptions, 0);
  EXPECT_EQ(std::optional<double>(2000), inputs.fixedMonthlyWithdrawal);
  EXPECT_DOUBLE_EQ(0, inputs.withdrawalRatePercent);
  EXPECT_DOUBLE_EQ(4, assumptions.withdrawalRate) << "the hidden rate keeps its setting";
}

TEST(ProjectionAssumptions, SummaryWithdrawsTheRateOrTwelveFixedMonths) {
  // Each point reads as year, nominal value, real value; the summary takes its final value from
  // the last point's real value.
  const std::vector<ProjectionPoint> points = {{0, 0, 0}, {25, 292867.26, 178511.64}};
  ProjectionAssumptions assumptions;
  auto summary = projectionSummary(points, assumptions);
  EXPECT_DOUBLE_EQ(178511.64, summary.finalRealValue);
  // 4% of 178511.64 is 7140.4656; fixed mode withdraws 12 × 2000 = 24000 instead, and an empty
  // point list throws.
  EXPECT_NEAR(7140.4656, summary.annualWithdrawal, 1e-9);
  assumptions.useFixedWithdrawal = true;
  EXPECT_DOUBLE_EQ(24000, projectionSummary(points, assumptions).annualWithdrawal);
  EXPECT_THROW(projectionSummary({}, assumptions), std::invalid_argument);
}

struct AxisCase {
  const char* what;
  std::vector<ProjectionPoint> points;
  double bottom;
  double top;
  double grid;
};

TEST(ProjectionAxis, FollowsTheHighestAndLowestValueOfBothLines) {
  // The expected numbers move each extreme outward by a tenth of its size and split the span into
  // four grid steps. For example, 8000 and -400 give 8800 and -440, a span of 9240 and a step of
  // 2310. With nothing above zero the top is 1000, and with no points at all the axis runs from
  // -1000 to 1000.
  const AxisCase cases[] = {
      {"all at 0", {{0, 0, 0}, {1, 0, 0}}, -1000, 1000, 500},
      {"none", {}, -1000, 1000, 500},
      {"all above 0", {{0, 100, 100}, {1, 2000, 1800}}, 0, 2200, 550},
      {"real below nominal", {{0, 5000, 5000}, {1, 8000, -400}}, -440, 8800, 2310},
      {"all below 0", {{0, -100, -100}, {1, -2000, -1500}}, -2200, -90, 527.5},
      {"zero at the top", {{0, 0, 0}, {1, -400, -300}}, -440, 1000, 360},
  };
  for (const auto& c : cases) {
    const ProjectionAxis axis = projectionAxis(c.points);
    EXPECT_NEAR(c.bottom, axis.bottom, 1e-9) << c.what;
    EXPECT_NEAR(c.top, axis.top, 1e-9) << c.what;
    EXPECT_NEAR(c.grid, axis.gridStep, 1e-9) << c.what;
  }
}

// Growth over decades can run past any typed amount, up to overflow: the
// axis stays finite and its grid stays a few lines.
TEST(ProjectionAxis, AnyValuesGiveAFiniteAxisWithFewLines) {
  constexpr double kLargest = std::numeric_limits<double>::max();
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  const struct {
    const char* what;
    std::vector<ProjectionPoint> points;
  } cases[] = {
      {"1e300", {{0, 1e300, 1e300}, {1, 2e300, 1e300}}},
      {"the largest double", {{0, kLargest, kLargest}}},
      {"both ends of the doubles", {{0, -kLargest, kLargest}}},
      {"an overflow", {{0, 100, 100}, {1, kInfinity, 5}}},
      {"not a number", {{0, std::nan(""), 100}, {1, 200, std::nan("")}}},
      {"one value at 1e20", {{0, 1e20, 1e20}, {1, 1e20, 1e20}}},
      {"negative, large", {{0, -1e300, -1e17}}},
  };
  for (const auto& c : cases) {
    const ProjectionAxis axis = projectionAxis(c.points);
    EXPECT_TRUE(std::isfinite(axis.bottom) && std::isfinite(axis.top)) << c.what;
    EXPECT_LT(axis.bottom, axis.top) << c.what;
    EXPECT_TRUE(std::isfinite(axis.gridStep) && axis.gridStep > 0) << c.what;
    // Dividing before subtracting keeps the count finite even when the span itself would overflow,
    // as it does from -max to max.
    EXPECT_LE(axis.top / axis.gridStep - axis.bottom / axis.gridStep, 8) << c.what;
  }
}

TEST(ProjectionAxis, ValueLabelsAreShort) {
  const std::pair<double, const char*> cases[] = {
      {1'500'000, "1.5M"}, {25'000, "25k"}, {-2'400, "-2k"}, {950, "950"}, {0, "0"}, {-950, "-950"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(text, networth::formatValue(value)) << value;
}

TEST(ProjectionAxis, YearsAreLabelledAtWholePositions) {
  // Only whole positions get a label, so 2.5 gets an empty one; the computed 0.2 × 5 must still
  // read as Y+1.
  const std::pair<double, const char*> labels[] = {{0, "Y+0"}, {5, "Y+5"}, {25, "Y+25"}, {2.5, ""}, {0.2 * 5, "Y+1"}};
  for (const auto& [position, text] : labels) EXPECT_EQ(text, yearLabel(position)) << position;
  // Label steps by horizon: every 5 years for 25, every 10 for 50, every 20 for 60, every 2 for
  // 10, and every year for 3 or fewer.
  const std::pair<int, double> steps[] = {{25, 5}, {50, 10}, {60, 20}, {10, 2}, {3, 1}, {1, 1}};
  for (const auto& [years, step] : steps) EXPECT_DOUBLE_EQ(step, yearLabelStep(years)) << years;
  // The tooltip rounds each value to whole currency, so 178511.64 becomes €178512.
  EXPECT_EQ((std::vector<std::string>{"Nominal", "€292867", "Real", "€178512"}),
            projectionTooltip({25, 292867.26, 178511.64}, "€"));
}

}  // namespace
}  // namespace vandrelle::projections
