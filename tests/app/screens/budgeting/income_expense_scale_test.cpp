/*
 * Unit tests for the pure chart scale functions: the axis top and its gridlines, a 1-2-5 interval,
 * the power of ten, the compact threshold, thinning month labels, bar width, and month and amount
 * labels. Two table tests push extreme and degenerate figures through axisTop, then axisLines,
 * then formatAxisAmount. They check that the axis stays finite with only a few lines, and that
 * neighbouring labels never read the same.
 */
#include "app/screens/budgeting/income_expense_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vandrelle::income_expense_scale {
namespace {

TEST(IncomeExpenseScale, AxisTopLeavesHeadroomOrIsADefault) {
  // With no figure above zero the top falls back to 100, whether the list is all zeros, empty or
  // negative.
  EXPECT_DOUBLE_EQ(100, axisTop(std::vector<double>(24, 0)));
  EXPECT_DOUBLE_EQ(100, axisTop({}));
  EXPECT_DOUBLE_EQ(100, axisTop({-5, 0}));
  // Even 0.01 gives a top of 1, not the default of 100.
  EXPECT_DOUBLE_EQ(1, axisTop({0.01}));
  // The top is the largest figure times 1.15: 4000 gives 4600 and 10000 gives 11500.
  EXPECT_DOUBLE_EQ(4600, axisTop({1000, 4000, 0}));
  EXPECT_DOUBLE_EQ(11500, axisTop({10000}));
}

TEST(IncomeExpenseScale, NiceAxisIntervalIsOneTwoOrFiveTimesAPowerOfTen) {
  const struct {
    double top;
    double interval;
  } cases[] = {{1, 0.2}, {4600, 1000}, {11500, 2000}, {0, 1}, {-3, 1}, {40, 10}, {100, 20}, {230, 50}};
  for (const auto& c : cases) EXPECT_NEAR(c.interval, niceAxisInterval(c.top), 1e-12) << c.top;
}

TEST(IncomeExpenseScale, PowerOfTenRoundsTheLeadingDigitFirst) {
  const struct {
    double value;
    double power;
  } cases[] = {{9.6, 10}, {2875, 1000}, {0.25, 0.1}, {1150, 1000}, {1, 1}, {0, 1}, {-7, 1}, {95, 100}, {0.004, 0.001}};
  for (const auto& c : cases) EXPECT_NEAR(c.power, powerOfTen(c.value), 1e-15) << c.value;
}

TEST(IncomeExpenseScale, CompactBelowThreeHundredSixty) {
  // The bound is strict: 360 itself is not compact.
  EXPECT_TRUE(isCompact(359.9));
  EXPECT_FALSE(isCompact(360));
}

TEST(IncomeExpenseScale, MonthLabelsByWidth) {
  const struct {
    double width;
    std::vector<int> labelled;
  } cases[] = {{300, {0, 3, 6, 9, 11}},
               {400, {0, 2, 4, 6, 8, 10, 11}},
               {600, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
               {20, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}}};  // no label fits: every month, as the rule has it
  for (const auto& c : cases) {
    const int step = monthLabelStep(c.width, 12);
    std::vector<int> labelled;
    for (int i = 0; i < 12; ++i)
      if (showsMonthLabel(i, 12, step)) labelled.push_back(i);
    EXPECT_EQ(c.labelled, labelled) << c.width;
  }
}

TEST(IncomeExpenseScale, BarWidthIsClampedToSixToTen) {
  // 600 over 12 months is 50 per month and clamps to 10; 300 gives about 7.35; 100 clamps up to 6;
  // zero months give 10.
  EXPECT_DOUBLE_EQ(10, barWidth(600, 12));
  EXPECT_NEAR(7.35, barWidth(300, 12), 0.005);
  EXPECT_DOUBLE_EQ(6, barWidth(100, 12));
  EXPECT_DOUBLE_EQ(10, barWidth(300, 0));
}

TEST(IncomeExpenseScale, MonthLabels) {
  const struct {
    const char* text;
    const char* label;
  } cases[] = {{"2026-03", "Mar '26"}, {"2025-12", "Dec '25"}, {"2026-1", "2026-1"}, {"", ""},
               {"2026-13", "Jan '26"}, {"2026-xx", "Jan '26"}, {"2026-00", "Jan '26"}, {"1999-07-01", "Jul '99"}};
  for (const auto& c : cases) EXPECT_EQ(c.label, formatMonthLabel(c.text)) << c.text;
}

TEST(IncomeExpenseScale, AxisAmounts) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{-2500, "€-2.5k"}, {1'200'000, "€1.2M"}, {0, "€0"},         {850.5, "€851"},
               {1000, "€1.0k"},   {999.4, "€999"},      {-1'500'000, "€-1.5M"}, {0.2, "€0"}};
  for (const auto& c : cases) EXPECT_EQ(c.text, formatAxisAmount("€", c.value)) << c.value;
}

// Figures are sums of what was typed, imported or pulled: any size, and an
// overflowing sum, still give a finite axis with a few lines.
TEST(IncomeExpenseScale, AxisOfAnyFiguresIsFiniteWithFewLines) {
  constexpr double kLargest = std::numeric_limits<double>::max();
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  const struct {
    const char* what;
    // Each case is a list of raw figures as axisTop receives them.
    std::vector<double> figures;
  } cases[] = {
      {"nothing", {}},
      {"zero", {0, 0}},
      {"1e17", {1e17, 0}},
      {"1e20 beside 100", {99999999999999999999.0, 100}},
      {"1e300", {1e300}},
      {"the largest double", {kLargest, kLargest}},
      {"an overflowed sum", {kInfinity, 5}},
      {"not a number", {std::nan(""), 40}},
      {"negative only", {-1e300, -5}},
      {"a subnormal", {5e-324}},
  };
  for (const auto& c : cases) {
    const double top = axisTop(c.figures);
    // Infinity, NaN, the largest double and a subnormal must all still give a positive, finite
    // top.
    EXPECT_TRUE(std::isfinite(top) && top > 0) << c.what;
    const std::vector<double> lines = axisLines(top);
    ASSERT_FALSE(lines.empty()) << c.what;
    EXPECT_EQ(0, lines.front()) << c.what;
    // At most twelve lines, so a huge or odd top never floods the chart.
    EXPECT_LE(lines.size(), 12u) << c.what;
    for (double line : lines) {
      EXPECT_LE(line, top) << c.what;
      EXPECT_NO_THROW(formatAxisAmount("€", line)) << c.what;
    }
  }
}

TEST(IncomeExpenseScale, AxisLinesGoEveryIntervalFromZeroToTheTop) {
  EXPECT_EQ((std::vector<double>{0, 1000, 2000, 3000, 4000}), axisLines(4600));
  EXPECT_EQ((std::vector<double>{0, 10, 20, 30, 40}), axisLines(40)) << "the top itself has a line";
}

// The value labels are whole numbers below a thousand and tenths of a
// thousand or a million above: an axis whose lines lie closer than its labels
// can tell apart repeats them ("€1 €1 €1 €0 €0 €0" for an empty chart).
TEST(IncomeExpenseScale, ValueLabelsAreDistinctAndAscendingForAnyRange) {
  const struct {
    const char* what;
    std::vector<double> figures;
  } cases[] = {
      {"nothing", {}},
      {"twelve months at zero", std::vector<double>(24, 0)},
      {"negative only", {-250, -5}},
      {"one cent", {0.01}},
      {"all equal and small", {2, 2, 2}},
      {"tiny", {3.5, 0.5}},
      {"below ten", {7}},
      {"just under a thousand", {880}},
      {"about a thousand", {1000}},
      {"about a million", {900'000, 1'000'000}},
      {"huge", {1e17, 5}},
      {"1e300", {1e300}},
  };
  for (const auto& c : cases) {
    const std::vector<double> lines = axisLines(axisTop(c.figures));
    std::vector<std::string> labels;
    for (double line : lines) labels.push_back(formatAxisAmount("€", line));
    std::string shown;
    for (const auto& label : labels) shown += label + " ";
    // At least two lines, so even an empty chart shows a range.
    EXPECT_GE(lines.size(), 2u) << c.what << ": " << shown;
    for (std::size_t i = 1; i < lines.size(); ++i) {
      EXPECT_LT(lines[i - 1], lines[i]) << c.what << ": " << shown;
      EXPECT_NE(labels[i - 1], labels[i]) << c.what << ": " << shown;
    }
  }
}

// With no figure above 0 the axis runs from €0 to €100, as the net-worth
// chart pads a flat line by 100.
TEST(IncomeExpenseScale, EmptyChartShowsADefaultRange) {
  const std::vector<double> lines = axisLines(axisTop({}));
  std::vector<std::string> labels;
  for (double line : lines) labels.push_back(formatAxisAmount("€", line));
  // The default top of 100 with an interval of 20 gives six lines.
  EXPECT_EQ((std::vector<std::string>{"€0", "€20", "€40", "€60", "€80", "€100"}), labels);
}

}  // namespace
}  // namespace vandrelle::income_expense_scale
