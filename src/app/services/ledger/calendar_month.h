#pragma once

#include <compare>
#include <string>
#include <string_view>

#include "platform/clock/clock.h"

namespace vandrelle {

// A month of the calendar as snapshots key it ("yyyy-MM"), with the steps
// the timelines and gap filling take from month to month.
//
// Threads: a plain value.
class CalendarMonth {
 public:
  CalendarMonth(int year, unsigned month);

  static CalendarMonth of(LocalDateTime date);
  // Reads "yyyy-MM"; throws std::runtime_error naming the text for anything
  // else, a month outside 1 to 12 included.
  static CalendarMonth parse(std::string_view text);

  int year() const { return year_; }
  unsigned month() const { return month_; }
  // December rolls over to January of the next year.
  CalendarMonth next() const;
  // January rolls back to December of the year before.
  CalendarMonth previous() const;
  // The month `count` months later (earlier for a negative count).
  CalendarMonth plus(int count) const;
  // The number of months from this month to `later` (negative when earlier).
  int monthsUntil(const CalendarMonth& later) const;

  std::string key() const;
  // Local midnight of the first and of the last day of the month.
  LocalDateTime firstDay() const;
  LocalDateTime lastDay() const;
  // The month end of the reports: 23:59:59 on the last day, one second before
  // the next month begins.
  LocalDateTime end() const;

  auto operator<=>(const CalendarMonth&) const = default;

 private:
  int year_;
  unsigned month_;
};

}  // namespace vandrelle
