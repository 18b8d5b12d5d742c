/*
 * Maps a history key to the date window the category donut totals: the three period keys count
 * back whole months from now's month, and any other key must be a "yyyy-MM" month read by
 * monthOfKey.
 */
#include "app/widgets/charts/category_history_window.h"

#include <charconv>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "app/services/ledger/calendar_month.h"
#include "app/widgets/charts/history_menu_entries.h"

namespace vandrelle {
namespace {

// The whole text as a number from `low` to `high`, or nothing.
std::optional<int> wholeNumber(std::string_view text, int low, int high) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Rejects empty text, non-digits, text left after the number and values out of range, so
  // "2024-03x" and "2024-13" both fail.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low || value > high)
    return std::nullopt;
  return value;
}

CalendarMonth monthOfKey(const std::string& key) {
  // Splits at the first dash: "2024-03-01" leaves "03-01" as the month text, which wholeNumber
  // rejects.
  const auto dash = key.find('-');
  if (dash != std::string::npos) {
    const auto yearNumber = wholeNumber(std::string_view(key).substr(0, dash), 1, 9999);
    const auto monthNumber = wholeNumber(std::string_view(key).substr(dash + 1), 1, 12);
    if (yearNumber && monthNumber) return CalendarMonth(*yearNumber, static_cast<unsigned>(*monthNumber));
  }
  throw std::invalid_argument("Not a history key: \"" + key + "\"");
}

}  // namespace

DateWindow categoryHistoryWindow(const std::string& key, LocalDateTime now) {
  const auto current = CalendarMonth::of(now);
  // Counting starts from the current month: at 15 March 2024 this window starts on 1 September
  // 2023.
  if (key == kLastSixMonthsKey) return {current.plus(-6).firstDay(), now};
  if (key == kLastYearKey) return {current.plus(-12).firstDay(), now};
  if (key == kOverallKey) return {CalendarMonth(2000, 1).firstDay(), now};
  const auto month = monthOfKey(key);
  return {month.firstDay(), month.end()};
}

}  // namespace vandrelle
