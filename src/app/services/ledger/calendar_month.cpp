#include "app/services/ledger/calendar_month.h"

#include <chrono>
#include <stdexcept>

#include "platform/clock/iso_date_time.h"
#include "platform/text/ascii.h"

namespace vandrelle {
namespace {

constexpr int kMonthsPerYear = 12;

int digitsAt(std::string_view text, std::size_t from, std::size_t count) {
  int value = 0;
  for (std::size_t i = from; i < from + count; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

bool isMonthKeyShape(std::string_view key) {
  if (key.size() != 7 || key[4] != '-') return false;
  for (std::size_t i = 0; i < key.size(); ++i)
    if (i != 4 && !isAsciiDigit(key[i])) return false;
  return true;
}

}  // namespace

CalendarMonth::CalendarMonth(int year, int month) : year_(year), month_(month) {
  if (month < 1 || month > kMonthsPerYear) throw std::invalid_argument("Month number out of range");
}

CalendarMonth CalendarMonth::of(LocalDateTime time) {
  const std::chrono::year_month_day date(std::chrono::floor<std::chrono::days>(time));
  return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month()))};
}

CalendarMonth CalendarMonth::parse(std::string_view key) {
  const int month = isMonthKeyShape(key) ? digitsAt(key, 5, 2) : 0;
  if (month < 1 || month > kMonthsPerYear)
    throw std::invalid_argument("Invalid month text: \"" + std::string(key) + "\"");
  return {digitsAt(key, 0, 4), month};
}

std::string CalendarMonth::key() const { return toMonthKey(start()); }

CalendarMonth CalendarMonth::minus(int count) const {
  const int index = year_ * kMonthsPerYear + (month_ - 1) - count;
  const int year = index >= 0 ? index / kMonthsPerYear : -((-index + kMonthsPerYear - 1) / kMonthsPerYear);
  return {year, index - year * kMonthsPerYear + 1};
}

int CalendarMonth::monthsSince(const CalendarMonth& earlier) const {
  return (year_ - earlier.year_) * kMonthsPerYear + (month_ - earlier.month_);
}

LocalDateTime CalendarMonth::start() const { return localDate(year_, static_cast<unsigned>(month_), 1); }

LocalDateTime CalendarMonth::nextStart() const { return minus(-1).start(); }

LocalDateTime CalendarMonth::end() const { return nextStart() - std::chrono::seconds(1); }

}  // namespace vandrelle
