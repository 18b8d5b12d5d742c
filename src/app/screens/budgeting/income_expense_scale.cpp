#include "app/screens/budgeting/income_expense_scale.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "app/widgets/charts/line_chart_geometry.h"
#include "platform/format/date_text.h"
#include "platform/format/fixed_decimals.h"

namespace vandrelle::income_expense_scale {
namespace {

constexpr double kHeadroom = 1.15;
// With nothing to show the axis runs to 100, as the net-worth chart pads a
// flat line by 100; a small positive figure still gets an axis up to 1.
constexpr double kEmptyTop = 100;
constexpr double kSmallestTop = 1;
// Labels below a thousand are whole numbers: lines closer than 1 would repeat
// them. From a thousand on the interval is at least 200, wider than a label's
// tenth of a thousand or a million.
constexpr double kSmallestLabelStep = 1;
constexpr double kLabelSpacing = 44;
constexpr double kCompactLabelSpacing = 58;
constexpr double kGroupSpan = 3.4;
constexpr double kThinnestBar = 6;
constexpr double kWidestBar = 10;

// The decimal exponent `value` has when written with one digit, the digit
// rounded: 9.6 is "1e+01", so 1.
int roundedExponent(double value) {
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 0);
  const char* e = std::find(text, written.ptr, 'e');
  if (e == written.ptr) return 0;
  const char* digits = e + 1;
  if (digits != written.ptr && *digits == '+') ++digits;
  int exponent = 0;
  const auto read = std::from_chars(digits, written.ptr, exponent);
  return read.ec == std::errc() ? exponent : 0;
}

int monthNumber(std::string_view text) {
  int month = 0;
  const auto read = std::from_chars(text.data(), text.data() + text.size(), month);
  const bool whole = read.ec == std::errc() && read.ptr == text.data() + text.size();
  return whole && month >= 1 && month <= 12 ? month : 1;
}

}  // namespace

double axisTop(const std::vector<double>& figures) {
  constexpr double kLargest = std::numeric_limits<double>::max();
  double top = 0;
  for (double figure : figures)
    if (figure > top) top = std::min(figure, kLargest);  // an overflowed sum counts as the largest
  return top > 0 ? std::clamp(top * kHeadroom, kSmallestTop, kLargest) : kEmptyTop;
}

double powerOfTen(double value) {
  if (!(value > 0)) return 1;
  const int exponent = roundedExponent(value);
  double power = 1;
  for (int i = 0; i < std::abs(exponent); ++i) power = exponent > 0 ? power * 10 : power / 10;
  return power;
}

double niceAxisInterval(double top) {
  if (!(top > 0)) return 1;
  const double quarter = top / 4;
  const double power = powerOfTen(quarter);
  const double ratio = quarter / power;
  if (ratio >= 5) return 5 * power;
  if (ratio >= 2) return 2 * power;
  return power;
}

std::vector<double> axisLines(double top) {
  const double interval = std::max(niceAxisInterval(top), kSmallestLabelStep);
  // A hair above the top, so a line at the top itself survives rounding.
  return multiplesWithin(0, std::min(top + interval * 1e-9, std::numeric_limits<double>::max()), interval);
}

int monthLabelStep(double width, int rows) {
  const int fitting = static_cast<int>(std::floor(width / (isCompact(width) ? kCompactLabelSpacing : kLabelSpacing)));
  if (fitting < rows && fitting > 0) return (rows + fitting - 1) / fitting;
  return 1;
}

bool showsMonthLabel(int index, int rows, int step) { return index % step == 0 || index == rows - 1; }

double barWidth(double width, int rows) {
  if (rows <= 0) return kWidestBar;
  return std::clamp(width / (rows * kGroupSpan), kThinnestBar, kWidestBar);
}

std::string formatMonthLabel(std::string_view month) {
  if (month.size() < 7) return std::string(month);
  const auto dash = month.find('-');
  const std::string_view year = month.substr(0, dash);
  const std::string_view number = dash == std::string_view::npos ? std::string_view() : month.substr(dash + 1);
  const std::string_view monthPart = number.substr(0, number.find('-'));
  return shortMonthName(static_cast<unsigned>(monthNumber(monthPart))) + " '" +
         std::string(year.substr(std::min<std::size_t>(2, year.size())));
}

std::string formatAxisAmount(const std::string& symbol, double value) {
  const double size = std::abs(value);
  if (size >= 1'000'000) return symbol + formatFixed(value / 1'000'000, 1) + "M";
  if (size >= 1'000) return symbol + formatFixed(value / 1'000, 1) + "k";
  return symbol + formatFixed(value, 0);
}

}  // namespace vandrelle::income_expense_scale
