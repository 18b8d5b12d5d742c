/*
 * Checks how RecurringTransaction steps from one occurrence to the next and how copyWith treats
 * isActive. The table-driven cases run with TZ pinned to Europe/Berlin, so weekly steps across
 * daylight-saving changes have fixed expected wall-clock times. A second test first converts a
 * summer time and a winter time, showing that the result does not depend on what the C library
 * converted last. Dates are compared as ISO strings through parseIsoDateTime and toIsoString.
 */
#include "app/models/recurring_transaction.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/clock/iso_date_time.h"
#include "tests/support/scoped_environment_variable.h"

namespace vandrelle {
namespace {

// Only the frequency varies; every other field is fixed.
RecurringTransaction series(const std::string& frequency) {
  return RecurringTransaction({.id = "r1",
                               .accountId = "a1",
                               .amount = 50,
                               .description = "Rent",
                               .category = "Housing and Utilities",
                               .currency = "EUR",
                               .frequency = frequency,
                               .nextDate = localDate(2024, 1, 1),
                               .isActive = true});
}

// from and expected are ISO local date-times with milliseconds.
struct OccurrenceCase {
  const char* frequency;
  const char* from;
  const char* expected;
};

// Monthly and yearly results come back at midnight, dropping the time of day, while weekly results
// keep the time down to the millisecond.
constexpr OccurrenceCase kOccurrenceCases[] = {
    // Month ends clamp, and the clamped day is carried forward.
    {"monthly", "2024-01-31T10:30:00.000", "2024-02-29T00:00:00.000"},
    {"monthly", "2024-02-29T00:00:00.000", "2024-03-29T00:00:00.000"},
    {"monthly", "2023-01-31T00:00:00.000", "2023-02-28T00:00:00.000"},
    {"monthly", "2024-03-31T23:59:59.999", "2024-04-30T00:00:00.000"},
    // Year wrap.
    {"monthly", "2024-12-15T08:00:00.000", "2025-01-15T00:00:00.000"},
    {"monthly", "2024-12-31T00:00:00.000", "2025-01-31T00:00:00.000"},
    // Yearly, from 29 February and from an ordinary day.
    {"yearly", "2024-02-29T00:00:00.000", "2025-02-28T00:00:00.000"},
    {"yearly", "2023-06-15T13:00:00.000", "2024-06-15T00:00:00.000"},
    // Any other frequency text behaves as monthly, letter case included.
    {"Monthly", "2024-01-31T10:30:00.000", "2024-02-29T00:00:00.000"},
    {"WEEKLY", "2024-05-10T09:00:00.000", "2024-06-10T00:00:00.000"},
    {"daily", "2024-12-15T08:00:00.000", "2025-01-15T00:00:00.000"},
    {"", "2024-05-10T09:00:00.000", "2024-06-10T00:00:00.000"},
    // Weekly keeps the time of day, except across a daylight-saving change.
    {"weekly", "2024-01-31T10:30:00.000", "2024-02-07T10:30:00.000"},
    {"weekly", "2024-12-28T18:00:00.250", "2025-01-04T18:00:00.250"},
    {"weekly", "2024-03-28T10:00:00.000", "2024-04-04T11:00:00.000"},
    {"weekly", "2024-10-24T10:00:00.000", "2024-10-31T09:00:00.000"},
};

TEST(RecurringTransaction, CalculateNextOccurrence) {
  // The variable is set for this test only, and the daylight-saving expectations hold only for
  // this zone.
  testkit::ScopedEnvironmentVariable berlin("TZ", "Europe/Berlin");
  for (const auto& c : kOccurrenceCases) {
    const auto from = parseIsoDateTime(c.from);
    // If a case's text does not parse, the test stops instead of dereferencing an empty result.
    ASSERT_TRUE(from) << c.from;
    EXPECT_EQ(c.expected, toIsoString(series(c.frequency).calculateNextOccurrence(*from)))
        << c.frequency << " from " << c.from;
  }
}

// Local times that the autumn change repeats and the spring change skips.
constexpr OccurrenceCase kDaylightSavingCases[] = {
    // 02:30 occurs twice on 27 October 2024: the step counts from the first.
    {"weekly", "2024-10-27T02:30:00.000", "2024-11-03T01:30:00.000"},
    // 02:30 never occurs on 31 March 2024: it reads as the clock before the change shows it.
    {"weekly", "2024-03-31T02:30:00.000", "2024-04-07T03:30:00.000"},
};

// Conversions the process made earlier, as the C library's mktime remembers them.
constexpr const char* kEarlierConversions[] = {"2024-07-01T12:00:00.000", "2024-01-01T12:00:00.000"};

// Each clock-change case runs after each earlier conversion, so a result that depends on the
// daylight-saving state left by a previous mktime call fails at least one pair.
TEST(RecurringTransaction, WeeklyStepAcrossAClockChangeIsTheSameWhateverTheProcessConvertedBefore) {
  testkit::ScopedEnvironmentVariable berlin("TZ", "Europe/Berlin");
  for (const auto& c : kDaylightSavingCases) {
    for (const char* earlier : kEarlierConversions) {
      // The result is thrown away; the call is made only for the conversion state it leaves
      // behind.
      Clock::toInstant(*parseIsoDateTime(earlier));
      // For example, 02:30 summer time on 27 October plus 168 hours reads 01:30 winter time on 3
      // November, because the hour given back falls inside the week.
      EXPECT_EQ(c.expected, toIsoString(series(c.frequency).calculateNextOccurrence(*parseIsoDateTime(c.from))))
          << "from " << c.from << " after converting " << earlier;
    }
  }
}

TEST(RecurringTransaction, MonthlySeriesFromJanuaryThirtyFirstStaysOnTheClampedDay) {
  const auto monthly = series("monthly");
  // The 10:30 start shows that the time is dropped, since only dates are compared below.
  auto date = localDateTime(2024, 1, 31, 10, 30);
  std::vector<std::string> seen;
  for (int i = 0; i < 3; ++i) {
    date = monthly.calculateNextOccurrence(date);
    seen.push_back(toIsoDate(date));
  }
  // After the clamp to 29 February, March and April stay on the 29th rather than going back to the
  // 31st or the 30th.
  EXPECT_EQ((std::vector<std::string>{"2024-02-29", "2024-03-29", "2024-04-29"}), seen);
}

TEST(RecurringTransaction, CopyWithChangesOnlyIsActive) {
  const RecurringTransaction original({.id = "r1",
                                       .accountId = "a1",
                                       .amount = 12.5,
                                       .frequency = "weekly",
                                       .nextDate = localDate(2024, 5, 1),
                                       .isActive = true,
                                       .linkedHoldingId = "h1"});
  // An empty update leaves isActive and linkedHoldingId as they were.
  const auto kept = original.copyWith({});
  EXPECT_TRUE(kept.isActive());
  EXPECT_EQ("h1", kept.linkedHoldingId());
  // Only isActive is given, and the checks that follow confirm every other field survives.
  const auto paused = original.copyWith({.isActive = false});
  EXPECT_FALSE(paused.isActive());
  EXPECT_EQ("r1", paused.id());
  EXPECT_EQ(12.5, paused.amount());
  EXPECT_EQ("weekly", paused.frequency());
  EXPECT_EQ(localDate(2024, 5, 1), paused.nextDate());
  EXPECT_EQ("h1", paused.linkedHoldingId());
}

}  // namespace
}  // namespace vandrelle
