/*
 * Checks three text helpers against tables of cases. formatFixed writes a double with a set number
 * of decimals. formatDateSkeleton and formatDatePattern write English dates from a LocalDateTime.
 * upperCaseFirst changes only the leading character of a UTF-8 string. After a failing check, each
 * loop streams the input so the failing case is named.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>

#include "platform/clock/iso_date_time.h"
#include "platform/format/date_text.h"
#include "platform/format/first_letter.h"
#include "platform/format/fixed_decimals.h"
#include "tests/support/scoped_time_zone.h"

namespace vandrelle {
namespace {

struct FixedCase {
  double value;
  int decimals;
  std::string expected;
};

// Rounding works on the stored binary value, not on the decimal written here. 1.005 is stored just
// below 1.005 and gives 1.00, and 9.995 likewise gives 9.99. 0.125 is exact, so its tie goes away
// from zero to 0.13. 0.49999999999999994, the double just below one half, must give 0. A negative
// value that rounds to zero prints without a minus sign.
const FixedCase kFixedCases[] = {
    {0.125, 2, "0.13"},     {-12.5, 2, "-12.50"},  {2.999, 2, "3.00"},   {2.5, 0, "3"},
    {-2.5, 0, "-3"},        {250, 2, "250.00"},    {12.5, 2, "12.50"},   {1.005, 2, "1.00"},
    {9.995, 2, "9.99"},     {9.999, 2, "10.00"},   {0.5, 0, "1"},        {0.49999999999999994, 0, "0"},
    {-0.001, 2, "0.00"},    {-0.0, 2, "0.00"},     {1234567.891, 2, "1234567.89"},
    {1e21, 1, "1000000000000000000000.0"},         {0.0001, 3, "0.000"}, {5e-324, 2, "0.00"},
    {187.4, 1, "187.4"},    {3, 3, "3.000"},       {0.1, 20, "0.10000000000000000555"},
    {4503599627370497.0, 0, "4503599627370497"},   {2.5e-5, 4, "0.0000"},  {1e22, 0, "10000000000000000000000"},
};

TEST(FormatFixed, RoundsTheExactValueWithHalvesAwayFromZero) {
  for (const auto& c : kFixedCases)
    EXPECT_EQ(c.expected, formatFixed(c.value, c.decimals)) << c.value << " with " << c.decimals;
}

TEST(FormatFixed, RefusesValuesThatAreNotFiniteAndNegativeDecimals) {
  EXPECT_THROW(formatFixed(std::numeric_limits<double>::infinity(), 2), std::domain_error);
  EXPECT_THROW(formatFixed(std::numeric_limits<double>::quiet_NaN(), 2), std::domain_error);
  EXPECT_THROW(formatFixed(1, -1), std::invalid_argument);
}

struct DateCase {
  LocalDateTime date;
  const char* format;
  bool skeleton;  // else a literal pattern
  const char* expected;
};

// The last two cases carry a time of day. 02:30 on 31 March 2024 does not exist in Berlin. 23:59
// on 31 December would read 1/1/2025 if it were taken as UTC and shifted to Berlin's winter
// offset. Both therefore show that the date comes from the wall time as held.
const DateCase kDateCases[] = {
    {localDate(2026, 12, 14), "yMMMd", true, "Dec 14, 2026"},
    {localDate(2024, 3, 5), "yMMMd", true, "Mar 5, 2024"},
    {localDate(2026, 12, 14), "yMMMM", true, "December 2026"},
    {localDate(2024, 3, 5), "yMMMM", true, "March 2024"},
    {localDate(2026, 12, 14), "MMMM yyyy", false, "December 2026"},
    {localDate(2024, 3, 5), "MMMM yyyy", false, "March 2024"},
    {localDate(2026, 12, 14), "d/M/yyyy", false, "14/12/2026"},
    {localDate(2024, 3, 5), "d/M/yyyy", false, "5/3/2024"},
    {localDateTime(2024, 3, 31, 2, 30), "yMMMd", true, "Mar 31, 2024"},
    {localDateTime(2024, 12, 31, 23, 59), "d/M/yyyy", false, "31/12/2024"},
};

TEST(DateText, WritesEnglishDatesOfTheWallTimeTheyHold) {
  // A zone that skips 02:00 to 03:00 on 31 March 2024 changes nothing.
  testkit::ScopedTimeZone zone("Europe/Berlin");
  for (const auto& c : kDateCases) {
    // A skeleton such as yMMMd only names the fields and leaves order and punctuation to the
    // English layout. A pattern keeps its literal slashes and spaces, and d and M print unpadded,
    // as 5/3/2024 shows.
    const std::string text = c.skeleton ? formatDateSkeleton(c.date, c.format) : formatDatePattern(c.date, c.format);
    EXPECT_EQ(c.expected, text) << c.format << " of " << toIsoString(c.date);
  }
}

TEST(DateText, NamesTheTwelveMonthsShort) {
  const char* expected[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  for (unsigned month = 1; month <= 12; ++month) EXPECT_EQ(expected[month - 1], shortMonthName(month)) << month;
  EXPECT_THROW(shortMonthName(0), std::out_of_range);
  EXPECT_THROW(shortMonthName(13), std::out_of_range);
}

struct FirstLetterCase {
  const char* text;
  const char* expected;
};

const FirstLetterCase kFirstLetterCases[] = {
    {"checking", "Checking"},
    {"line_of_credit", "Line_of_credit"},
    {"groceries", "Groceries"},
    {"Savings", "Savings"},
    {"\xC3\xA9pargne", "\xC3\x89pargne"},  // épargne
    {"\xC3\x9F" "a", "\xC3\x9F" "a"},      // ß has no one-letter upper case
    {"1st", "1st"},
    {"", ""},
    {"\xFF" "abc", "\xFF" "abc"},  // not UTF-8: left alone
};

TEST(UpperCaseFirst, UpperCasesOnlyTheFirstCharacter) {
  for (const auto& c : kFirstLetterCases) EXPECT_EQ(c.expected, upperCaseFirst(c.text)) << c.text;
}

}  // namespace
}  // namespace vandrelle
