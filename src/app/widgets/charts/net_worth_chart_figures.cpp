/*
 * Turns report rows into month values and works out the numbers the net worth card shows.
 * `readableMonths` filters and sorts rows into `MonthValue`s. `chartWindow` and `windowEndAt`
 * choose and move the visible slice, and `valueAxis` uses `niceInterval` to set the padded axis
 * and its step. The formatters turn amounts and months into axis labels, badges, captions and
 * tooltips. The functions keep no state, and `chartWindow` and `valueAxis` throw when given no
 * months.
 */
#include "app/widgets/charts/net_worth_chart_figures.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "app/services/ledger/calendar_month.h"
#include "app/widgets/charts/chart_texts.h"
#include "app/widgets/charts/line_chart_geometry.h"
#include "platform/format/date_text.h"
#include "platform/format/fixed_decimals.h"

namespace vandrelle::networth {
namespace {

// Padding is 15% of the spread on each side. A flat series gets a fixed 100 instead, since its
// spread is zero.
constexpr double kPadShare = 0.15;
constexpr double kFlatPad = 100;
// `monthLabelStep` aims for at most this many month labels per window.
constexpr int kMonthLabelsPerWindow = 6;

// A month is any string that `CalendarMonth::parse` accepts without throwing a runtime_error.
bool isMonthText(const ReportRow& month) {
  if (!month.is_string()) return false;
  try {
    CalendarMonth::parse(month.get<std::string>());
    return true;
  } catch (const std::runtime_error&) {
    return false;
  }
}

// Keeps the last two or four digits and pads with zeros; for example, 2005 with two digits gives
// "05".
std::string paddedYear(int year, int digits) {
  std::string text = std::to_string(year % (digits == 2 ? 100 : 10000));
  return std::string(static_cast<std::size_t>(std::max(0, digits - static_cast<int>(text.size()))), '0') + text;
}

}  // namespace

std::vector<MonthValue> readableMonths(const std::vector<ReportRow>& series) {
  std::vector<MonthValue> months;
  for (const auto& row : series) {
    if (!row.is_object()) continue;
    const auto month = row.find("month");
    const auto value = row.find("netWorth");
    // Rows without a parsable month or a numeric netWorth are skipped; the next line also drops
    // infinite and NaN amounts.
    if (month == row.end() || value == row.end() || !isMonthText(*month) || !value->is_number()) continue;
    const double amount = value->get<double>();
    if (std::isfinite(amount)) months.push_back({month->get<std::string>(), amount});
  }
  // Sorting compares the month text. The sort is stable, so duplicate months keep their input
  // order.
  std::stable_sort(months.begin(), months.end(),
                   [](const MonthValue& a, const MonthValue& b) { return a.month < b.month; });
  return months;
}

int windowMonths(std::string_view range, int total) {
  if (range == "6M") return 6;
  if (range == "1Y") return 12;
  if (range == "3Y") return 36;
  if (range == "5Y") return 60;
  if (range == "All") return total;
  // Unknown range names fall back to a year.
  return 12;
}

double pow10(int exponent) {
  double result = 1;
  for (int i = 0; i < exponent; ++i) result *= 10;
  for (int i = 0; i > exponent; --i) result /= 10;
  return result;
}

// Aims for about five steps on a 1, 2, 5 or 10 times power-of-ten scale. Span 730 gives rough 146,
// power 100 and share 1.46, so the step is 200.
double niceInterval(double span) {
  if (!std::isfinite(span) || span <= 0) return 1;
  const double rough = span / 5;
  const double power = pow10(static_cast<int>(std::floor(std::log10(rough))));
  const double share = rough / power;
  if (share <= 1) return power;
  if (share <= 2) return 2 * power;
  if (share <= 5) return 5 * power;
  return 10 * power;
}

namespace {

struct ValueUnit {
  double size;
  const char* suffix;
  int decimals;
};

ValueUnit unitFor(double amount) {
  const double size = std::abs(amount);
  if (size >= 1'000'000) return {1'000'000, "M", 1};
  if (size >= 1'000) return {1'000, "k", 0};
  return {1, "", 0};
}

// The decimals at which multiples of `step` in `unit` read apart; a few at
// most, since a step finer than that only comes from a collapsed range.
int decimalsFor(double step, double unit) {
  // Example: step 250 in thousands gives share 0.25, so one decimal. The small epsilon keeps an
  // exact 0.1 at one decimal despite rounding in log10.
  constexpr int kMostAxisDecimals = 6;
  const double share = step / unit;
  if (!std::isfinite(share) || share <= 0 || share >= 1) return 0;
  return std::min(kMostAxisDecimals, static_cast<int>(std::ceil(-std::log10(share) - 1e-9)));
}

}  // namespace

std::string formatValue(double amount) { return formatAxisValue(amount, 0); }

std::string formatAxisValue(double amount, double step) {
  if (!std::isfinite(amount)) return nonFiniteText(amount);
  const ValueUnit unit = unitFor(amount);
  // Example: 1250 with step 250 uses "k" and one decimal, so 1.25 is formatted to one decimal
  // before the suffix.
  const int decimals = std::max(unit.decimals, decimalsFor(step, unit.size));
  return formatFixed(amount / unit.size, decimals) + unit.suffix;
}

std::string formatMonth(std::string_view month, bool shortYear) {
  const CalendarMonth parsed = CalendarMonth::parse(month);
  const std::string name = shortMonthName(parsed.month());
  return shortYear ? name + " '" + paddedYear(parsed.year(), 2) : name + " " + paddedYear(parsed.year(), 4);
}

ChangeBadge changeBadge(double first, double last) {
  const double change = last - first;
  // A zero change counts as rising and gets a plus sign.
  if (change >= 0) return {"+" + formatValue(change), true};
  return {formatValue(change), false};
}

ChartWindow chartWindow(int total, std::string_view range, std::optional<int> windowEnd) {
  if (total < 1) throw std::invalid_argument("a chart window needs at least one month");
  ChartWindow window;
  // Example: 20 months on "1Y" with end 3 gives count 12, end raised to 11 and start 0. "All"
  // always spans the whole series, and a window covering the whole series has no slider.
  window.count = std::clamp(windowMonths(range, total), 1, total);
  window.end = std::clamp(windowEnd.value_or(total - 1), window.count - 1, total - 1);
  window.start = range == "All" ? 0 : window.end - window.count + 1;
  window.slider = range != "All" && window.count < total;
  window.sliderMin = window.count - 1;
  window.sliderMax = total - 1;
  window.divisions = std::min(total - window.count, kMaxSliderDivisions);
  return window;
}

int windowEndAt(double sliderValue, const ChartWindow& window) {
  const double low = window.sliderMin;
  const double span = window.sliderMax - window.sliderMin;
  double value = std::clamp(sliderValue, low, low + span);
  if (window.divisions > 0 && span > 0)
    value = low + std::round((value - low) / span * window.divisions) / window.divisions * span;
  return static_cast<int>(std::lround(value));
}

ValueAxis valueAxis(const std::vector<MonthValue>& window) {
  if (window.empty()) throw std::invalid_argument("a value axis needs at least one month");
  const auto [low, high] = std::minmax_element(window.begin(), window.end(), [](const MonthValue& a, const MonthValue& b) {
    return a.value < b.value;
  });
  const double spread = std::abs(high->value - low->value);
  // Example: values 1000 to 2000 are padded by 150 to 850..2150, and span 1300 gives a step of
  // 500. A flat 500 becomes 400..600.
  const double pad = high->value == low->value ? kFlatPad : spread * kPadShare;
  ValueAxis axis;
  // The bounds are kept finite; only their difference can overflow, which is handled below.
  axis.min = std::max(low->value - pad, std::numeric_limits<double>::lowest());
  axis.max = std::min(high->value + pad, std::numeric_limits<double>::max());
  const double span = axis.max - axis.min;
  // A span past the largest double is measured in halves.
  axis.step = std::isfinite(span) ? niceInterval(span) : 2 * niceInterval(axis.max / 2 - axis.min / 2);
  axis.lines = multiplesWithin(axis.min, axis.max, axis.step);
  // Lets the chart mark zero only when zero lies inside the axis.
  axis.showsZero = axis.min <= 0 && 0 <= axis.max;
  return axis;
}

int monthLabelStep(int count) {
  if (count < 1) return 1;
  // This is count over six, rounded up; 20 months label every 4th.
  return std::clamp((count + kMonthLabelsPerWindow - 1) / kMonthLabelsPerWindow, 1, count);
}

std::string monthLabelAt(double position, const std::vector<MonthValue>& window) {
  if (!std::isfinite(position)) return "";
  // Positions are truncated, so any point between two months takes the earlier month's label.
  // Outside the window the label is empty.
  const double index = std::trunc(position);
  if (index < 0 || index >= static_cast<double>(window.size())) return "";
  return formatMonth(window[static_cast<std::size_t>(index)].month);
}

std::string windowCaption(const std::vector<MonthValue>& window) {
  if (window.empty()) return "";
  return formatMonth(window.front().month, false) + "  →  " + formatMonth(window.back().month, false);
}

std::vector<std::string> pointTooltip(const MonthValue& point, const std::string& symbol) {
  // Gives the month with a four-digit year, and the value to two decimals after the currency
  // symbol.
  return {formatMonth(point.month, false), symbol + formatFixed(point.value, 2)};
}

}  // namespace vandrelle::networth
