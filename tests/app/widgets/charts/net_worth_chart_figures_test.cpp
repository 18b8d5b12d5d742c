/*
 * Checks the pure figures behind the net worth chart: nice grid intervals, short amount formatting
 * and the change badge, month labels and captions, the visible window and its slider for each
 * range chip, and the padded value axis. It also checks how report rows are read into sorted
 * MonthValue pairs. monthsFrom2021 builds consecutive month keys valued by their index, so a label
 * or value maps back to its position. Several tests push extreme doubles to check that results
 * stay finite and the number of lines stays small.
 */
#include "app/widgets/charts/net_worth_chart_figures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vandrelle::networth {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// `count` months from 2021-01 on, valued by their index.
std::vector<MonthValue> monthsFrom2021(int count) {
  std::vector<MonthValue> months;
  for (int i = 0; i < count; ++i) {
    const int year = 2021 + i / 12;
    const int month = 1 + i % 12;
    // Months below 10 get a leading zero to match the "YYYY-MM" keys.
    months.push_back({std::to_string(year) + "-" + (month < 10 ? "0" : "") + std::to_string(month),
                      static_cast<double>(i)});
  }
  return months;
}

TEST(NetWorthChartFigures, NiceInterval) {
  struct Case {
    double span;
    double expected;
  };
  // The cases fit r being a fifth of the span, p the power of ten at or below r, and q = r/p
  // raised to 1, 2, 5 or 10. For example, a span of 0.04 gives r = 0.008, p = 0.001 and q = 8,
  // which becomes 10 × 0.001 = 0.01. Spans that are not positive or not finite give 1.
  const Case cases[] = {
      {1234, 500},    // r = 246.8, p = 100, q = 2.468
      {50000, 10000}, // r = 10,000: q = 1 takes p itself
      {5, 1},         {7, 2},     {20, 5},   {30, 10}, {0.5, 0.1}, {0.04, 0.01},
      {0, 1},         {-300, 1},  {kInfinity, 1},       {-kInfinity, 1},
      {std::nan(""), 1},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(c.expected, niceInterval(c.span)) << c.span;
}

TEST(NetWorthChartFigures, Pow10MultipliesOrDividesByTen) {
  EXPECT_DOUBLE_EQ(1, pow10(0));
  EXPECT_DOUBLE_EQ(1000, pow10(3));
  EXPECT_DOUBLE_EQ(0.01, pow10(-2));
}

TEST(NetWorthChartFigures, FormatValueKeepsTheSign) {
  struct Case {
    double amount;
    const char* expected;
  };
  const Case cases[] = {
      {-2400, "-2k"},       {-999, "-999"}, {1260000, "1.3M"}, {-1260000, "-1.3M"}, {1000, "1k"},
      {999.4, "999"},       {1500, "2k"},   {0, "0"},          {1000000, "1.0M"},   {12.5, "13"},
      {250000000, "250.0M"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, formatValue(c.amount)) << c.amount;
}

TEST(NetWorthChartFigures, ShortValuesPastTheDoublesReadAsInfinite) {
  constexpr double kLargest = std::numeric_limits<double>::max();
  // Infinities read as ∞ and NaN reads as 0. A change from the lowest to the largest double
  // overflows to infinity and shows as +∞.
  EXPECT_EQ("∞", formatValue(kInfinity));
  EXPECT_EQ("-∞", formatValue(-kInfinity));
  EXPECT_EQ("0", formatValue(std::nan("")));
  EXPECT_EQ("+∞", changeBadge(-kLargest, kLargest).text) << "a change past the doubles";
  EXPECT_EQ("-∞", changeBadge(kLargest, -kLargest).text);
}

TEST(NetWorthChartFigures, ChangeBadgeIsGreenFromZeroUpAndRedBelow) {
  struct Case {
    double first;
    double last;
    const char* text;
    bool rising;
  };
  const Case cases[] = {
      {1000, 1261000, "+1.3M", true},
      {5000, 2600, "-2k", false},
      {1000, 1000, "+0", true},
      {1999, 1000, "-999", false},
  };
  for (const auto& c : cases) {
    const ChangeBadge badge = changeBadge(c.first, c.last);
    EXPECT_EQ(c.text, badge.text) << c.first << " to " << c.last;
    EXPECT_EQ(c.rising, badge.rising) << c.first << " to " << c.last;
  }
}

TEST(NetWorthChartFigures, FormatMonthWithShortAndFullYear) {
  EXPECT_EQ("Jan '24", formatMonth("2024-01"));
  EXPECT_EQ("Jan 2024", formatMonth("2024-01", false));
  EXPECT_EQ("Dec '09", formatMonth("2009-12"));
  EXPECT_EQ("Mar 2024", formatMonth("2024-03", false));
  // A month number past 12 and text that is not "YYYY-MM" both throw.
  EXPECT_THROW(formatMonth("2024-13"), std::runtime_error);
  EXPECT_THROW(formatMonth("Jan 2024"), std::runtime_error);
}

TEST(NetWorthChartFigures, WindowMonthsOfEachChip) {
  struct Case {
    const char* range;
    int expected;
  };
  // "All" takes the total given, 30; unknown chips, including the empty one, fall back to 12.
  const Case cases[] = {{"6M", 6}, {"1Y", 12}, {"3Y", 36}, {"5Y", 60}, {"All", 30}, {"2Y", 12}, {"", 12}};
  for (const auto& c : cases) EXPECT_EQ(c.expected, windowMonths(c.range, 30)) << c.range;
}

TEST(NetWorthChartFigures, ChartWindow) {
  struct Case {
    int total;
    const char* range;
    std::optional<int> windowEnd;
    int start;
    int end;
    bool slider;
    int sliderMin;
    int sliderMax;
    int divisions;
  };
  // For 30 months and 1Y with no end chosen, the window is the last 12 months, 18 to 29. The
  // slider runs over window ends from 11, the first end with a whole window, to 29, which gives 18
  // divisions. For 700 months and 6M the possible ends run from 5 to 699, but the divisions stay
  // at 500.
  const Case cases[] = {
      {30, "1Y", std::nullopt, 18, 29, true, 11, 29, 18},
      {30, "1Y", 12, 1, 12, true, 11, 29, 18},
      {30, "1Y", 3, 0, 11, true, 11, 29, 18},    // clamped so the window stays whole
      {30, "1Y", 80, 18, 29, true, 11, 29, 18},  // past the end: the latest month
      {30, "All", 12, 0, 29, false, 29, 29, 0},
      {8, "1Y", std::nullopt, 0, 7, false, 7, 7, 0},
      {8, "3Y", std::nullopt, 0, 7, false, 7, 7, 0},
      {8, "5Y", std::nullopt, 0, 7, false, 7, 7, 0},
      {8, "All", std::nullopt, 0, 7, false, 7, 7, 0},
      {700, "6M", std::nullopt, 694, 699, true, 5, 699, 500},
      {700, "All", std::nullopt, 0, 699, false, 699, 699, 0},
      {1, "1Y", std::nullopt, 0, 0, false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const ChartWindow window = chartWindow(c.total, c.range, c.windowEnd);
    const std::string label = std::to_string(c.total) + " months, " + c.range;
    EXPECT_EQ(c.start, window.start) << label;
    EXPECT_EQ(c.end, window.end) << label;
    EXPECT_EQ(c.end - c.start + 1, window.count) << label;
    EXPECT_EQ(c.slider, window.slider) << label;
    // Without a slider its fields are not checked.
    if (!c.slider) continue;
    EXPECT_EQ(c.sliderMin, window.sliderMin) << label;
    EXPECT_EQ(c.sliderMax, window.sliderMax) << label;
    EXPECT_EQ(c.divisions, window.divisions) << label;
  }
  // No months at all is a caller error.
  EXPECT_THROW(chartWindow(0, "1Y", std::nullopt), std::invalid_argument);
}

TEST(NetWorthChartFigures, SliderPositionsBecomeWholeWindowEnds) {
  const ChartWindow thirty = chartWindow(30, "1Y", std::nullopt);
  // Positions round to the nearest end: 11.6 gives 12 and 11.4 gives 11, and positions below the
  // slider clamp to its start, 11.
  EXPECT_EQ(12, windowEndAt(11.6, thirty));
  const ChartWindow moved = chartWindow(30, "1Y", windowEndAt(11.6, thirty));
  EXPECT_EQ(1, moved.start) << "months 1 to 12";
  EXPECT_EQ(12, moved.end);
  EXPECT_EQ(11, windowEndAt(11.4, thirty));
  EXPECT_EQ(11, windowEndAt(-4, thirty)) << "below the slider: its start";

  // 694 possible ends over 500 divisions: each position lands on a division
  // and then on a whole index.
  const ChartWindow long_ = chartWindow(700, "6M", std::nullopt);
  for (double value : {5.0, 5.7, 100.3, 351.49, 698.2, 699.0}) {
    const int end = windowEndAt(value, long_);
    EXPECT_GE(end, 5) << value;
    EXPECT_LE(end, 699) << value;
    // The expected value snaps the position to the nearest of 500 divisions and then to a whole
    // index. For 100.3: (95.3 / 694) × 500 = 68.66, which rounds to 69, and 5 + 69 / 500 × 694 =
    // 100.77 rounds to 101.
    const double division = (value - 5) / 694 * 500;
    EXPECT_EQ(static_cast<int>(std::lround(5 + std::round(division) / 500 * 694)), end) << value;
  }
}

TEST(NetWorthChartFigures, ValueAxisPadsTheSpreadAndMarksZero) {
  const ValueAxis one = valueAxis({{"2024-01", 1000}});
  // A single 1000 is padded by 100 to 900..1100; that span of 200 gives r = 40 and a nice interval
  // of 50.
  EXPECT_DOUBLE_EQ(900, one.min) << "a flat window is padded by 100";
  EXPECT_DOUBLE_EQ(1100, one.max);
  EXPECT_DOUBLE_EQ(50, one.step) << "span 200";
  EXPECT_FALSE(one.showsZero);

  const ValueAxis spread = valueAxis({{"2024-01", -200}, {"2024-02", 748.46}});
  // The spread of 948.46 is padded by 15 % (142.269) on each side, giving a span of 1233 and a
  // step of 500. Multiples of 500 inside -342..891 are 0 and 500, and 0 is in range, so showsZero
  // holds.
  EXPECT_NEAR(-342.269, spread.min, 1e-3);
  EXPECT_NEAR(890.729, spread.max, 1e-3);
  EXPECT_DOUBLE_EQ(500, spread.step) << "span 1,233";
  EXPECT_EQ((std::vector<double>{0, 500}), spread.lines);
  EXPECT_TRUE(spread.showsZero);
}

TEST(NetWorthChartFigures, ValueAxisOfAnySizeIsFiniteWithFewLines) {
  constexpr double kLargest = std::numeric_limits<double>::max();
  const struct {
    const char* what;
    std::vector<double> values;
  } cases[] = {
      {"zero", {0}},
      {"1e17 alone", {1e17}},
      {"1e20 alone", {1e20}},
      {"-1e20 alone", {-1e20}},
      {"1e300 alone", {1e300}},
      {"the largest double alone", {kLargest}},
      {"1e20 then 100", {1e20, 100}},
      {"100 then 1e20", {100, 1e20}},
      {"from the lowest to the largest double", {-kLargest, kLargest}},
      {"-1e300 to 1e300", {-1e300, 0, 1e300}},
      {"1e17 and one more", {1e17, 1e17 + 16}},
  };
  for (const auto& c : cases) {
    std::vector<MonthValue> window;
    for (double value : c.values) window.push_back({"2024-01", value});
    const ValueAxis axis = valueAxis(window);
    // Whatever the input, the axis keeps finite ordered bounds, a positive finite step, at most 12
    // lines, and lines that format without throwing.
    EXPECT_TRUE(std::isfinite(axis.min) && std::isfinite(axis.max)) << c.what;
    EXPECT_LE(axis.min, axis.max) << c.what;
    EXPECT_TRUE(axis.step > 0 && std::isfinite(axis.step)) << c.what;
    EXPECT_LE(axis.lines.size(), 12u) << c.what;
    for (double line : axis.lines) EXPECT_NO_THROW(formatValue(line)) << c.what;
  }
}

TEST(NetWorthChartFigures, MonthLabelsEveryFewPoints) {
  struct Case {
    int count;
    int step;
  };
  // The cases fit the ceiling of count / 6, for about six labels: 13 points give 3 and 700 give
  // 117.
  const Case cases[] = {{13, 3}, {5, 1}, {1, 1}, {6, 1}, {7, 2}, {12, 2}, {120, 20}, {700, 117}};
  for (const auto& c : cases) EXPECT_EQ(c.step, monthLabelStep(c.count)) << c.count << " points";

  const auto window = monthsFrom2021(13);
  EXPECT_EQ("Jan '21", monthLabelAt(0, window));
  EXPECT_EQ("Apr '21", monthLabelAt(3, window));
  // Fractional positions are truncated to an index, and positions outside the window give an empty
  // label.
  EXPECT_EQ("Apr '21", monthLabelAt(3.9, window)) << "truncated to a whole index";
  EXPECT_EQ("Jan '22", monthLabelAt(12, window));
  EXPECT_EQ("", monthLabelAt(13, window)) << "outside the window";
  EXPECT_EQ("", monthLabelAt(-1, window));
}

TEST(NetWorthChartFigures, ReadableMonthsSortsACopyAndSkipsUnreadableRows) {
  // Rows are dropped when the month is unreadable text, month 13, missing or a number, or when the
  // value is null. Integer and floating values both count, and of the two 2024-02 rows only 250.5
  // remains.
  const std::vector<ReportRow> series = {
      {{"month", "2024-03"}, {"netWorth", 300.0}},
      {{"month", "2024-01"}, {"netWorth", 100}},
      {{"month", "March"}, {"netWorth", 1.0}},
      {{"month", "2024-02"}, {"netWorth", "200"}},
      {{"month", "2024-13"}, {"netWorth", 1.0}},
      {{"netWorth", 1.0}},
      {{"month", 202404}, {"netWorth", 1.0}},
      {{"month", "2024-05"}, {"netWorth", nullptr}},
      {{"month", "2024-02"}, {"netWorth", 250.5}},
  };
  const auto months = readableMonths(series);
  ASSERT_EQ(3u, months.size());
  EXPECT_EQ("2024-01", months[0].month);
  EXPECT_DOUBLE_EQ(100, months[0].value);
  EXPECT_EQ("2024-02", months[1].month);
  EXPECT_DOUBLE_EQ(250.5, months[1].value);
  EXPECT_EQ("2024-03", months[2].month);
  // Sorting works on a copy, so the input rows keep their order.
  EXPECT_EQ("2024-03", series[0]["month"]) << "the series itself is left as it was";
}

TEST(NetWorthChartFigures, CaptionAndTooltipTexts) {
  const auto window = monthsFrom2021(13);
  // The caption joins the first and last months, with full years, by an arrow. A tooltip gives the
  // month with its full year and the amount with the currency prefix and two decimals, the minus
  // sign after the symbol.
  EXPECT_EQ("Jan 2021  →  Jan 2022", windowCaption(window));
  EXPECT_EQ((std::vector<std::string>{"Mar 2024", "€1234.57"}), pointTooltip({"2024-03", 1234.567}, "€"));
  EXPECT_EQ((std::vector<std::string>{"Mar 2024", "$-0.50"}), pointTooltip({"2024-03", -0.5}, "$"));
}

}  // namespace
}  // namespace vandrelle::networth

namespace vandrelle::networth {

// A flat or narrow window pads its axis by a small amount, so its lines lie
// closer than the short amounts' unit: each label still reads apart, and a
// wide window keeps the short amounts as they are.
TEST(NetWorthChartFigures, AxisLabelsReadApartAndKeepTheShortLookWhereItIsEnough) {
  // A flat 2500 is padded to 2400..2600 with step 50. formatValue would round every line to "2k",
  // so formatAxisValue uses the step to add the two decimals that keep the labels apart.
  const struct Case {
    const char* what;
    std::vector<double> values;
    std::vector<std::string> expected;  // empty: only distinct and ascending
  } cases[] = {
      {"flat 2,500", {2500, 2500}, {"2.40k", "2.45k", "2.50k", "2.55k", "2.60k"}},
      {"flat 310,000", {310000}, {}},
      {"flat 1.2 million", {1.2e6, 1.2e6}, {}},
      {"flat 40", {40}, {}},
      {"a few cents apart", {10.2, 10.4}, {}},
      {"0 to 10,000", {0, 10000}, {}},
      {"a million wide", {0, 1e6, 2e6}, {}},
  };
  // Lines a unit or more apart keep the short amounts as they are.
  const char* const keepsShortLook[] = {"flat 40", "0 to 10,000", "a million wide"};
  for (const auto& c : cases) {
    std::vector<MonthValue> window;
    for (double value : c.values) window.push_back({"2024-01", value});
    const ValueAxis axis = valueAxis(window);
    std::vector<std::string> labels;
    for (double line : axis.lines) labels.push_back(formatAxisValue(line, axis.step));
    if (!c.expected.empty()) EXPECT_EQ(c.expected, labels) << c.what;
    if (std::find_if(std::begin(keepsShortLook), std::end(keepsShortLook),
                     [&](const char* name) { return std::string_view(name) == c.what; }) != std::end(keepsShortLook)) {
      for (std::size_t i = 0; i < labels.size(); ++i) EXPECT_EQ(formatValue(axis.lines[i]), labels[i]) << c.what;
    }
    // Neighbouring labels must always differ, whatever the scale.
    for (std::size_t i = 1; i < labels.size(); ++i) EXPECT_NE(labels[i - 1], labels[i]) << c.what;
  }
}

}  // namespace vandrelle::networth
