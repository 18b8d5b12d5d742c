#pragma once

#include <cstdint>

namespace vandrelle {

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar, for
// years far beyond what std::chrono::year holds (±32,767); `month` is 1 to 12
// and `day` 1 to 31, a day past the month's end counting on into the next.
//
// Threads: any.
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day);

// The date of a count of days from 1970-01-01, the inverse of daysFromCivil,
// for every count an int64 holds in years.
struct CivilDate {
  std::int64_t year;
  unsigned month;  // 1 to 12
  unsigned day;    // 1 to 31
};
CivilDate civilFromDays(std::int64_t days);

// The number of days in a month (1 to 12) of a year.
unsigned daysInMonth(std::int64_t year, unsigned month);

}  // namespace vandrelle
