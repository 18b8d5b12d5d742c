#pragma once

#include <string>
#include <string_view>

#include "platform/clock/clock.h"

namespace vandrelle {

// One month of the calendar, as the reports walk them ("yyyy-MM" keys).
//
// Threads: a plain value.
class CalendarMonth {
 public:
  CalendarMonth(int year, int month);  // month 1 to 12

  static CalendarMonth of(LocalDateTime time);
  // Exactly "yyyy-MM" with a month from 01 to 12; anything else throws
  // std::invalid_argument naming the text.
  static CalendarMonth parse(std::string_view key);

  int year() const { return year_; }
  int month() const { return month_; }
  std::string key() const;  // "yyyy-MM"

  // The month `count` months earlier (later for a negative count).
  CalendarMonth minus(int count) const;
  // Months from `earlier` to this one; negative when `earlier` is later.
  int monthsSince(const CalendarMonth& earlier) const;

  // 00:00 on the first day.
  LocalDateTime start() const;
  // 00:00 on the first day of the following month.
  LocalDateTime nextStart() const;
  // 23:59:59 on the last day: one second before the next month starts.
  LocalDateTime end() const;

  bool operator==(const CalendarMonth&) const = default;

 private:
  int year_;
  int month_;
};

}  // namespace vandrelle
