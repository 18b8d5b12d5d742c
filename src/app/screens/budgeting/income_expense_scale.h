#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vandrelle::income_expense_scale {

// The arithmetic and texts of the "Income vs Expenses" bar chart, apart from
// any drawing: the value axis, which months get a label, how wide a bar is.
// `width` is the chart's own width in logical pixels, `rows` the number of
// months (bar groups).
//
// Threads: any.

inline constexpr double kCompactBelow = 360;

// A chart narrower than 360 is compact: smaller texts, wider label spacing.
constexpr bool isCompact(double width) { return width < kCompactBelow; }

// The top of the value axis: the largest figure plus 15 %, at least 1, or
// 100 when no figure is above 0; never past the largest finite double (a
// figure that is not a number is passed over).
double axisTop(const std::vector<double>& figures);

// The spacing of the grid lines and value labels for an axis up to `top`: 1,
// 2 or 5 times the power of ten of a quarter of it; 1 when `top` is not
// above 0.
double niceAxisInterval(double top);

// The values of the grid lines for an axis up to `top`: 0 and every
// interval (never below 1, so no two whole-number labels repeat) after it up
// to the top, a dozen at most.
std::vector<double> axisLines(double top);

// The power of ten of `value`'s leading digit after rounding that digit, so
// 9.6 gives 10 and 2,875 gives 1,000; 1 when `value` is not above 0.
double powerOfTen(double value);

// Every how many months a label is written: as many labels as fit at 44
// (compact 58) per label, every month when all fit.
int monthLabelStep(double width, int rows);
// Whether month `index` (0 the oldest) gets its label: a multiple of the
// step, or the last month.
bool showsMonthLabel(int index, int rows, int step);

// The width of one bar: width / (rows × 3.4), kept within 6..10.
double barWidth(double width, int rows);

// "yyyy-MM" as "Mar '26"; a text shorter than 7 characters is returned as it
// is, and a month part that is not a whole number from 1 to 12 reads as 1.
std::string formatMonthLabel(std::string_view month);

// A value label: "€-2.5k", "€1.2M", "€850"; one decimal from a thousand on,
// whole numbers below, the sign before the digits.
std::string formatAxisAmount(const std::string& symbol, double value);

}  // namespace vandrelle::income_expense_scale
