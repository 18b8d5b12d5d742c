#include "app/services/data_exchange/flexible_date.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "app/services/data_exchange/date_range.h"
#include "app/services/data_exchange/lenient_iso_date_time.h"
#include "platform/clock/civil_days.h"
#include "platform/text/ascii.h"

namespace vandrelle {
namespace {

using std::int64_t;
using namespace std::chrono;

// Letters: d day, M month, y year (each a run of digits), N an English month
// abbreviation; any other character stands for itself. A run of digits is
// read whatever the width, so "dd/MM/yyyy" and "d/M/yyyy" are one pattern.
constexpr std::array<std::string_view, 12> kDayFirst{"d/M/y", "M/d/y", "y/M/d", "y-M-d", "d-M-y", "M-d-y",
                                                      "d.M.y", "y.M.d", "y-M",   "M/y",   "N d, y", "d N y"};
constexpr std::array<std::string_view, 12> kMonthFirst{"M/d/y", "d/M/y", "y/M/d", "y-M-d", "M-d-y", "d-M-y",
                                                        "d.M.y", "y.M.d", "y-M",   "M/y",   "N d, y", "d N y"};
constexpr std::array<std::string_view, 12> kMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// A longer run of digits names no date in range; stopping there also keeps
// the value from overflowing.
constexpr std::size_t kMaxDigits = 9;

bool isSignedInteger(std::string_view text) {
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  if (text.empty()) return false;
  for (char c : text) {
    if (!isAsciiDigit(c)) return false;
  }
  return true;
}

// The instant of a count of seconds (10 characters) or milliseconds (13 or
// more), as local wall time.
LocalDateTime fromEpoch(std::string_view cell) {
  std::string_view digits = cell;
  const bool negative = digits.front() == '-';
  if (negative || digits.front() == '+') digits.remove_prefix(1);
  const bool inSeconds = cell.size() == 10;
  int64_t count = 0;
  for (char c : digits) {
    count = count * 10 + (c - '0');
    if (count > kDateRangeMilliseconds) {
      throw std::out_of_range("The date \"" + std::string(cell) +
                              "\" is a count of milliseconds beyond 8.64e15 either side of 1970");
    }
  }
  const int64_t micros = (negative ? -count : count) * (inSeconds ? 1'000'000 : 1'000);
  return Clock::fromEpochMicroseconds(micros);
}

struct Date {
  int64_t year = 0;
  int64_t month = 1;
  int64_t day = 1;
  std::size_t yearDigits = 0;
};

// The run of digits at `pos`, moving past it; false when there is none or
// it is too long to be a date's.
bool readNumber(std::string_view text, std::size_t& pos, int64_t& out, std::size_t& length) {
  const std::size_t start = pos;
  int64_t value = 0;
  while (pos < text.size() && isAsciiDigit(text[pos])) {
    if (pos - start == kMaxDigits) return false;
    value = value * 10 + (text[pos++] - '0');
  }
  length = pos - start;
  out = value;
  return length > 0;
}

bool readMonthName(std::string_view text, std::size_t& pos, int64_t& month) {
  for (std::size_t i = 0; i < kMonthNames.size(); ++i) {
    if (text.substr(pos).starts_with(kMonthNames[i])) {
      month = static_cast<int64_t>(i) + 1;
      pos += kMonthNames[i].size();
      return true;
    }
  }
  return false;
}

std::optional<Date> matchPattern(std::string_view text, std::string_view pattern) {
  Date date;
  std::size_t pos = 0;
  std::size_t length = 0;
  for (char letter : pattern) {
    bool matched = false;
    switch (letter) {
      case 'd': matched = readNumber(text, pos, date.day, length); break;
      case 'M': matched = readNumber(text, pos, date.month, length); break;
      case 'y': matched = readNumber(text, pos, date.year, date.yearDigits); break;
      case 'N': matched = readMonthName(text, pos, date.month); break;
      default: matched = pos < text.size() && text[pos++] == letter;
    }
    if (!matched) return std::nullopt;
  }
  if (pos != text.size()) return std::nullopt;
  return date;
}

// 24 is 2024 and 99 is 1999 in 2026: the hundred years ending 20 years ahead.
int64_t fullYear(const Date& date) {
  if (date.yearDigits != 2) return date.year;
  const int64_t lastYear = static_cast<int>(year_month_day{floor<days>(Clock::now())}.year()) + 20;
  const int64_t candidate = lastYear - (lastYear % 100) + date.year;
  return candidate > lastYear ? candidate - 100 : candidate;
}

std::optional<LocalDateTime> fromPatterns(std::string_view text, DateOrder order) {
  for (std::string_view pattern : order == DateOrder::monthFirst ? kMonthFirst : kDayFirst) {
    const auto date = matchPattern(text, pattern);
    if (!date) continue;
    const int64_t year = fullYear(*date);
    if (date->month < 1 || date->month > 12) continue;
    const auto month = static_cast<unsigned>(date->month);
    if (date->day < 1 || date->day > daysInMonth(year, month)) continue;
    const int64_t dayNumber = daysFromCivil(year, month, static_cast<unsigned>(date->day));
    if (dayNumber > kDateRangeDays || dayNumber < -kDateRangeDays) continue;
    return LocalDateTime{days{dayNumber}};
  }
  return std::nullopt;
}

}  // namespace

std::optional<LocalDateTime> parseFlexibleDate(std::string_view text, DateOrder order) {
  text = trimAsciiSpace(text);
  if (text.empty()) return std::nullopt;
  if (isSignedInteger(text) && (text.size() == 10 || text.size() >= 13)) return fromEpoch(text);
  if (auto iso = parseLenientIsoDateTime(text)) return iso;
  return fromPatterns(text, order);
}

}  // namespace vandrelle
