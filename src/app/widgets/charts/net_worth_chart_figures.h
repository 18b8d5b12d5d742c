#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/services/ledger/report_rows.h"

namespace vandrelle::networth {

// What the net-worth line chart computes before it draws: the readable
// months of its series, the visible window and its slider, the value axis,
// the month labels and the short texts. No GTK: tests call these without a
// display.
//
// Threads: any.

// One readable month of the series.
struct MonthValue {
  std::string month;  // "yyyy-MM"
  double value = 0;
};

// A copy of `series` sorted by month text (which is calendar order). Rows
// whose "month" is not "yyyy-MM" or whose "netWorth" is not a finite number
// are left out: one bad row must not take the whole chart down with it.
std::vector<MonthValue> readableMonths(const std::vector<ReportRow>& series);

// The months a range chip shows: "6M" 6, "1Y" 12, "3Y" 36, "5Y" 60, "All"
// `total`, anything else 12.
int windowMonths(std::string_view range, int total);

// Ten to `exponent`, by repeated multiplication (or division) by 10.
double pow10(int exponent);

// A round axis step for `span`: about a fifth of it, rounded up to 1, 2 or 5
// times a power of ten. 1 for a span that is not positive or not finite.
double niceInterval(double span);

// A short amount: "1.3M" (one decimal) from a million up, "-2k" (no
// decimals) from a thousand up, else the whole amount; the sign is kept.
// Past the finite doubles "∞" or "-∞", not a number "0".
std::string formatValue(double amount);
// An axis label: `formatValue`'s unit and look, with as many more decimals
// as lines `step` apart need to read apart ("2.45k" beside "2.5k" where a
// flat 2,500 would print "2k" and "3k" several times over).
std::string formatAxisValue(double amount, double step);

// "Jan '24" for "2024-01", or "Jan 2024" with `shortYear` false. Throws
// std::runtime_error for a text that is not "yyyy-MM".
std::string formatMonth(std::string_view month, bool shortYear = true);

// The change over the window: "+" and the short amount when it did not fall
// (rising, shown green), else the short amount with its minus (red).
struct ChangeBadge {
  std::string text;
  bool rising = true;
};
ChangeBadge changeBadge(double first, double last);

// The visible window of a series of `total` months (at least one): months
// start..end, `count` of them, and the slider that moves it back in time.
struct ChartWindow {
  int start = 0;
  int end = 0;
  int count = 0;
  bool slider = false;
  int sliderMin = 0;  // the slider runs over possible window ends
  int sliderMax = 0;
  int divisions = 0;
};
inline constexpr int kMaxSliderDivisions = 500;
// `windowEnd` is the chosen index of the last month (none: the latest); it
// is clamped so the window stays whole.
ChartWindow chartWindow(int total, std::string_view range, std::optional<int> windowEnd);
// The window end for a slider position: the position moved to the nearest of
// the slider's divisions, then to the nearest whole index.
int windowEndAt(double sliderValue, const ChartWindow& window);

// The value axis of a window: from lo - pad to hi + pad (pad 15 % of the
// spread, 100 when the values are all equal), kept within the finite
// doubles, a line and label every `step` (the multiples of it inside the
// range, in ascending order, a few at most), and whether 0 lies inside it.
struct ValueAxis {
  double min = 0;
  double max = 0;
  double step = 1;
  std::vector<double> lines;
  bool showsZero = false;
};
ValueAxis valueAxis(const std::vector<MonthValue>& window);

// Every how many points of a window of `count` a month label and a vertical
// line go: ceil(count / 6), kept within 1..count.
int monthLabelStep(int count);
// The label at horizontal position `position`: the short month of the
// window's month at the position truncated to a whole index, nothing outside
// the window.
std::string monthLabelAt(double position, const std::vector<MonthValue>& window);

// The slider caption: "Jan 2023  →  Dec 2023".
std::string windowCaption(const std::vector<MonthValue>& window);
// The tooltip of one point: its month with the full year, then the symbol
// and the value with two decimals.
std::vector<std::string> pointTooltip(const MonthValue& point, const std::string& symbol);

}  // namespace vandrelle::networth
