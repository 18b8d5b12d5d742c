/*
 * Converts between proleptic Gregorian dates and day counts from 1970-01-01, using integer
 * arithmetic over 400-year eras of 146,097 days. daysFromCivil and civilFromDays are inverses, and
 * daysInMonth applies the leap-year rule directly.
 */
#include "platform/clock/civil_days.h"

namespace vandrelle {

// Counted in eras of 400 years, which repeat exactly, from a year that starts
// in March so that the leap day comes last.
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day) {
  const std::int64_t y = month <= 2 ? year - 1 : year;
  // C++ division truncates toward zero, so negative years are shifted by 399 to get floor
  // division; y = -1 gives era -1 and yearOfEra 399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yearOfEra = y - era * 400;                                // 0 to 399
  // Five months from March span 153 days. March 1 gives 0, and January 1 (shifted month 10) gives
  // 1532 / 5 = 306.
  const std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;  // 0 to 365
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // 1970-01-01 gives era 4 and dayOfEra 135,080, and 4 × 146,097 + 135,080 = 719,468, so that date
  // maps to 0.
  return era * 146097 + dayOfEra - 719468;
}

CivilDate civilFromDays(std::int64_t days) {
  const std::int64_t z = days + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t dayOfEra = z - era * 146097;                                                 // 0 to 146096
  // The divisions take out the leap days: one every 1460 days, one added back every 36,524, and
  // one for the era's last day, 146,096.
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;  // 0 to 399
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);  // 0 to 365
  const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;                                    // 0 (March) to 11
  const auto day = static_cast<unsigned>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
  const auto month = static_cast<unsigned>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
  // January and February belong to the shifted year before, so one year is added back.
  return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

unsigned daysInMonth(std::int64_t year, unsigned month) {
  constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // 2000 is a leap year and 1900 is not.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace vandrelle
