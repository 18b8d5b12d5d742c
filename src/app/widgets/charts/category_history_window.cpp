#include "app/widgets/charts/category_history_window.h"

#include <charconv>
#include <optional>
#include <chrono>
#include <stdexcept>
#include <string_view>

#include "app/widgets/charts/history_menu_entries.h"

namespace vandrelle {
namespace {

using namespace std::chrono;

LocalDateTime firstDayOf(year_month month) { return LocalDateTime(local_days(month / 1)); }

LocalDateTime lastSecondOf(year_month month) {
  return LocalDateTime(local_days(month / last) + hours(23) + minutes(59) + seconds(59));
}

// The whole text as a number from `low` to `high`, or nothing.
std::optional<int> wholeNumber(std::string_view text, int low, int high) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low || value > high)
    return std::nullopt;
  return value;
}

year_month monthOfKey(const std::string& key) {
  const auto dash = key.find('-');
  if (dash != std::string::npos) {
    const auto yearNumber = wholeNumber(std::string_view(key).substr(0, dash), 1, 9999);
    const auto monthNumber = wholeNumber(std::string_view(key).substr(dash + 1), 1, 12);
    if (yearNumber && monthNumber) return year(*yearNumber) / month(static_cast<unsigned>(*monthNumber));
  }
  throw std::invalid_argument("Not a history key: \"" + key + "\"");
}

}  // namespace

DateWindow categoryHistoryWindow(const std::string& key, LocalDateTime now) {
  const year_month_day today(floor<days>(now));
  const year_month current = today.year() / today.month();
  if (key == kLastSixMonthsKey) return {firstDayOf(current - months(6)), now};
  if (key == kLastYearKey) return {firstDayOf(current - years(1)), now};
  if (key == kOverallKey) return {firstDayOf(year(2000) / January), now};
  const year_month month = monthOfKey(key);
  return {firstDayOf(month), lastSecondOf(month)};
}

}  // namespace vandrelle
