/*
 * Checks the text form of LocalDateTime. toIsoString writes three fraction digits for whole
 * milliseconds and six otherwise. parseIsoDateTime reads extended and basic forms, a space or T
 * separator, fractions and zone offsets, and turns a zoned text into local time. The file also
 * checks the date and month keys and the pinned and time-zone parts of Clock.
 */
#include "platform/clock/iso_date_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "tests/support/scoped_environment_variable.h"

namespace vandrelle {
namespace {

using namespace std::chrono;

struct RoundTripCase {
  LocalDateTime value;
  const char* text;
};

// The microsecond cases show the switch: 123456 and 1 microseconds need six digits, while 999 and
// 5 milliseconds fit in three.
const RoundTripCase kRoundTripCases[] = {
    {localDate(2024, 3, 31), "2024-03-31T00:00:00.000"},
    {localDateTime(2024, 2, 29, 23, 59, 59, 999), "2024-02-29T23:59:59.999"},
    {localDateTime(1999, 12, 31, 8, 5, 3, 5), "1999-12-31T08:05:03.005"},
    {localDateTime(2024, 6, 1, 12, 0) + microseconds{123456}, "2024-06-01T12:00:00.123456"},
    {localDateTime(2024, 6, 1, 12, 0) + microseconds{1}, "2024-06-01T12:00:00.000001"},
    {localDate(1, 1, 1), "0001-01-01T00:00:00.000"},
};

TEST(IsoDateTime, WritesMillisecondsOrMicrosecondsAndReadsThemBack) {
  for (const auto& c : kRoundTripCases) {
    EXPECT_EQ(c.text, toIsoString(c.value));
    EXPECT_EQ(c.value, parseIsoDateTime(c.text)) << c.text;
  }
}

struct ParseCase {
  const char* text;
  std::optional<LocalDateTime> expected;
};

// An offset is subtracted to reach UTC: 10:30:15 at +02:00 is 08:30:15, and 00:30 at -01:00 is
// 01:30. For 0001-01-01, 00:30:00.5 at +01:00 falls back into the last day of year 0. Of seven
// fraction digits only the first six are kept, so 1234567 gives 123456 microseconds.
const ParseCase kParseCases[] = {
    {"2024-02-29", localDate(2024, 2, 29)},
    {"20240229", localDate(2024, 2, 29)},
    {"2024-01-05T10:30", localDateTime(2024, 1, 5, 10, 30)},
    {"2024-01-05 10:30:15.5", localDateTime(2024, 1, 5, 10, 30, 15, 500)},
    {"2024-01-05T10:30:15.1234567", localDateTime(2024, 1, 5, 10, 30, 15) + microseconds{123456}},
    {"2024-01-05T10:30:15Z", localDateTime(2024, 1, 5, 10, 30, 15)},
    {"2024-01-05T10:30:15+02:00", localDateTime(2024, 1, 5, 8, 30, 15)},
    {"2024-01-05T00:30:00-01:00", localDateTime(2024, 1, 5, 1, 30)},
    // Zoned texts beyond the years a clock's nanoseconds hold.
    {"60240331T0230Z", localDateTime(6024, 3, 31, 2, 30)},
    {"4048-04-01T0000+02", localDateTime(4048, 3, 31, 22, 0)},
    {"6048-04-01T0900-00", localDateTime(6048, 4, 1, 9, 0)},
    {"12010102T0244-01", localDateTime(1201, 1, 2, 3, 44)},
    {"0001-01-01T00:30:00.5+01:00", localDateTime(0, 12, 31, 23, 30, 0, 500)},
    {"9999-12-31T23:30-01:00", std::nullopt},  // the year 10000, which no text form holds
    {"-9999-01-01T00:30+01:00", std::nullopt},
    {"2023-02-29", std::nullopt},
    {"2024-04-31", std::nullopt},
    {"2024-13-01", std::nullopt},
    {"2024-00-10", std::nullopt},
    {"2024-1-05", std::nullopt},
    {"2024-01-05T24:00", std::nullopt},
    {"2024-01-05T10:60", std::nullopt},
    {"2024-01-05T10:30:15.", std::nullopt},
    {"2024-01-05T", std::nullopt},
    {"2024-01-05x", std::nullopt},
    {"2024-01-05T10:30:15 ", std::nullopt},
    {"", std::nullopt},
    {"yesterday", std::nullopt},
};

TEST(IsoDateTime, ParsesDatesAndTimesAndRefusesImpossibleOnes) {
  // Zone offsets convert to local time; the cases are written for UTC.
  testkit::ScopedEnvironmentVariable utc("TZ", "UTC");
  for (const auto& c : kParseCases) {
    EXPECT_EQ(c.expected, parseIsoDateTime(c.text)) << c.text;
    // Each accepted value must also survive being written and parsed again, which covers years
    // such as 0 and 6048 that the round-trip table lacks.
    if (c.expected) EXPECT_EQ(c.expected, parseIsoDateTime(toIsoString(*c.expected))) << c.text;
  }
}

TEST(IsoDateTime, DateAndMonthKeysArePaddedAndNeverRoundTheTimeUp) {
  // At 23:59:59.999 the keys still name 9 March and March, and single-digit months and days are
  // padded to two digits.
  const auto value = localDateTime(2024, 3, 9, 23, 59, 59, 999);
  EXPECT_EQ("2024-03-09", toIsoDate(value));
  EXPECT_EQ("2024-03", toMonthKey(value));
}

TEST(Clock, PinnedNowHoldsUntilReset) {
  const auto fixed = localDateTime(2024, 5, 17, 9, 15);
  Clock::setNowForTesting(fixed);
  EXPECT_EQ(fixed, Clock::now());
  Clock::reset();
  // After reset, now follows the real clock, which is taken not to sit at the pinned instant.
  EXPECT_NE(fixed, Clock::now());
}

TEST(Clock, LocalTimeFollowsTheTimeZone) {
  testkit::ScopedEnvironmentVariable paris("TZ", "Europe/Paris");
  // Paris is two hours ahead of UTC in July, so 10:00 UTC is 12:00 local, and toInstant inverts
  // toLocal.
  const auto summer = sys_days{2024y / July / 1} + 10h;
  EXPECT_EQ(localDateTime(2024, 7, 1, 12, 0), Clock::toLocal(summer));
  EXPECT_EQ(summer, Clock::toInstant(localDateTime(2024, 7, 1, 12, 0)));
}

}  // namespace
}  // namespace vandrelle
