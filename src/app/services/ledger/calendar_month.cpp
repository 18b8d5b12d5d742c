/*
 * Implements CalendarMonth's stepping on a year and a month number from 1 to 12, and its
 * conversions to month keys and local date-times. next and previous work on the pair directly.
 * plus and monthsUntil go through a single month count: the year times 12 plus the zero-based
 * month.
 */
#include "app/services/ledger/calendar_month.h"

#include <charconv>
#include <stdexcept>

#include "platform/clock/civil_days.h"
#include "platform/clock/iso_date_time.h"

namespace vandrelle {
namespace {

bool readDigits(std::string_view text, int& value) {
  if (text.empty()) return false;
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  // Only digits reach from_chars, so no sign or blank is accepted; it still fails when the number
  // overflows int.
  return std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc{};
}

}  // namespace

CalendarMonth::CalendarMonth(int year, unsigned month) : year_(year), month_(month) {}

CalendarMonth CalendarMonth::of(LocalDateTime date) {
  const std::chrono::year_month_day day{std::chrono::floor<std::chrono::days>(date)};
  return CalendarMonth(static_cast<int>(day.year()), static_cast<unsigned>(day.month()));
}

CalendarMonth CalendarMonth::parse(std::string_view text) {
  int year = 0;
  int month = 0;
  // Accepts exactly four digits, a dash and two digits; "2024-3" and "2024-13" both throw.
  if (text.size() == 7 && text[4] == '-' && readDigits(text.substr(0, 4), year) &&
      readDigits(text.substr(5, 2), month) && month >= 1 && month <= 12) {
    return CalendarMonth(year, static_cast<unsigned>(month));
  }
  throw std::runtime_error("Invalid month text: \"" + std::string(text) + "\"");
}

CalendarMonth CalendarMonth::next() const {
  return month_ == 12 ? CalendarMonth(year_ + 1, 1) : CalendarMonth(year_, month_ + 1);
}

CalendarMonth CalendarMonth::previous() const {
  return month_ == 1 ? CalendarMonth(year_ - 1, 12) : CalendarMonth(year_, month_ - 1);
}

CalendarMonth CalendarMonth::plus(int count) const {
  const int index = year_ * 12 + static_cast<int>(month_) - 1 + count;
  // Integer division truncates toward zero, so a negative index is shifted first to round down.
  // For example, index -1 gives year -1 and month 12. For 2024-11 plus 3, the index is 24301,
  // which gives 2025-02.
  const int year = index >= 0 ? index / 12 : (index - 11) / 12;  // rounded down
  return CalendarMonth(year, static_cast<unsigned>(index - year * 12 + 1));
}

int CalendarMonth::monthsUntil(const CalendarMonth& later) const {
  return 12 * (later.year_ - year_) + (static_cast<int>(later.month_) - static_cast<int>(month_));
}

std::string CalendarMonth::key() const { return toMonthKey(firstDay()); }

LocalDateTime CalendarMonth::firstDay() const { return localDate(year_, month_, 1); }

LocalDateTime CalendarMonth::lastDay() const {
  return localDate(year_, month_, daysInMonth(year_, month_));
}

// Going through the next month's first day handles December as well: the end of 2024-12 is one
// second before 2025-01-01.
LocalDateTime CalendarMonth::end() const { return next().firstDay() - std::chrono::seconds(1); }

}  // namespace vandrelle
