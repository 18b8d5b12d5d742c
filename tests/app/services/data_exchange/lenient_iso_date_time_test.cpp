/*
 * Checks parseLenientIsoDateTime against a table of texts: basic and extended dates and times,
 * fields past their range that roll over into the next unit, fractions of a second, zone suffixes
 * that move the time, signed and six-digit years, and texts it must refuse. The table runs with TZ
 * set to UTC, so a zoned text comes back as its UTC wall time. A second test sets Europe/Rome to
 * show that a zoned text becomes the local wall time of its instant, while a text without a zone
 * stays as written.
 */
#include "app/services/data_exchange/lenient_iso_date_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "platform/clock/civil_days.h"
#include "platform/clock/iso_date_time.h"
#include "tests/support/scoped_environment_variable.h"

namespace vandrelle {
namespace {

using namespace std::chrono;

// An empty expected value means the parser must refuse the text.
struct IsoCase {
  const char* text;
  std::optional<LocalDateTime> expected;
};

// Midnight of a date given as a day count from daysFromCivil, for the table's signed and six-digit
// years.
LocalDateTime farDate(std::int64_t year, unsigned month, unsigned day) {
  return LocalDateTime{days{daysFromCivil(year, month, day)}};
}

// Worked rollovers: "2020-01-42" is January's 31 days plus 11, so February 11. Day 00 of March
// 2024 is February 29. "10:75" becomes 11:15. "+0130" subtracts an hour and a half, so 10:00
// becomes 08:30. Seven fraction digits keep only 123456 microseconds, cut rather than rounded.
const IsoCase kIsoCases[] = {
    {"2024-03-05", localDate(2024, 3, 5)},
    {"20240305", localDate(2024, 3, 5)},
    {"2024-0305", localDate(2024, 3, 5)},
    {"2020-01-42", localDate(2020, 2, 11)},
    {"2024-13-01", localDate(2025, 1, 1)},
    {"2024-00-10", localDate(2023, 12, 10)},
    {"2024-03-00", localDate(2024, 2, 29)},
    {"2024-03-05T24:00", localDate(2024, 3, 6)},
    {"2024-03-05T10:75", localDateTime(2024, 3, 5, 11, 15)},
    {"2024-03-05T10", localDateTime(2024, 3, 5, 10, 0)},
    {"2024-03-05 1030", localDateTime(2024, 3, 5, 10, 30)},
    {"2024-03-05T10:30:15", localDateTime(2024, 3, 5, 10, 30, 15)},
    {"2024-03-05T103015,5", localDateTime(2024, 3, 5, 10, 30, 15, 500)},
    {"2024-03-05T10:30:15.1234567", localDateTime(2024, 3, 5, 10, 30, 15) + microseconds{123456}},
    {"2024-03-05T10:00:00Z", localDateTime(2024, 3, 5, 10, 0)},
    {"2024-03-05T10:00z", localDateTime(2024, 3, 5, 10, 0)},
    {"2024-03-05T10:00:00+0130", localDateTime(2024, 3, 5, 8, 30)},
    {"2024-03-05T10:00 -05", localDateTime(2024, 3, 5, 15, 0)},
    {"2024-03-05T23:30-01:00", localDateTime(2024, 3, 6, 0, 30)},
    {"+012024-03-05", farDate(12024, 3, 5)},
    {"-002024-03-05", farDate(-2024, 3, 5)},
    {"275760-09-13", farDate(275760, 9, 13)},
    {"275760-09-14", std::nullopt},  // beyond 100,000,000 days
    {"999999-12-31", std::nullopt},
    {"2024-03-05Z", std::nullopt},  // a zone needs a time
    {"2024-3-5", std::nullopt},
    {"2024-03-05T", std::nullopt},
    {"2024-03-05T1", std::nullopt},
    {"2024-03-05T10:00:00.", std::nullopt},
    {"2024-03-05T10:00+1", std::nullopt},
    {"2024-03-05x", std::nullopt},
    {"24-03-05", std::nullopt},
    {"", std::nullopt},
};

TEST(LenientIsoDateTime, ReadsBasicAndExtendedFormsWithRollover) {
  // UTC has no offset, so each zone suffix alone decides the shift.
  testkit::ScopedEnvironmentVariable utc("TZ", "UTC");
  for (const auto& c : kIsoCases) EXPECT_EQ(c.expected, parseLenientIsoDateTime(c.text)) << c.text;
}

TEST(LenientIsoDateTime, ZonedTextBecomesTheLocalWallTimeOfItsInstant) {
  // Rome is UTC+2 in July and UTC+1 in January: 10:00Z becomes 12:00, and 10:00+01:00 stays 10:00.
  testkit::ScopedEnvironmentVariable rome("TZ", "Europe/Rome");
  EXPECT_EQ(localDateTime(2024, 7, 1, 12, 0), parseLenientIsoDateTime("2024-07-01T10:00:00Z"));
  EXPECT_EQ(localDateTime(2024, 1, 1, 10, 0), parseLenientIsoDateTime("2024-01-01T10:00:00+01:00"));
  EXPECT_EQ(localDateTime(2024, 7, 1, 10, 0), parseLenientIsoDateTime("2024-07-01T10:00:00"));
}

}  // namespace
}  // namespace vandrelle
