/*
 * Tests parseFlexibleDate, which reads a date cell in one of many written forms and gives a local
 * date-time, or nothing, or std::out_of_range for a millisecond count beyond the range. It also
 * tests DateOrderVote, which looks at every cell of a column to decide whether slashed or dashed
 * dates read month first. The fixture fixes the clock so that two-digit years resolve the same way
 * on every run. Timestamp cases are checked under two time zones.
 */
#include "app/services/data_exchange/flexible_date.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/clock/iso_date_time.h"
#include "tests/support/scoped_environment_variable.h"

namespace vandrelle {
namespace {

using namespace std::chrono;

// A cell and the value expected under each zone. Only the epoch counts and the cell ending in Z
// differ between Rome and UTC; plain dates give midnight in both zones.
struct DateCase {
  const char* text;
  std::optional<LocalDateTime> rome;  // under TZ=Europe/Rome
  std::optional<LocalDateTime> utc;   // under TZ=UTC
};

const LocalDateTime kMarch5 = localDate(2024, 3, 5);

// Ten digits read as seconds and thirteen as milliseconds, since both give the same instant; the
// Rome values are one hour later. Impossible dates such as 31/02 or 29/02/2023, a time after a
// date, empty cells and five-digit numbers all give nothing. With the clock in 2026, the cases put
// the cut between 46, read as 2046, and 47, read as 1947.
const DateCase kDateCases[] = {
    {"2024-03-05", kMarch5, kMarch5},
    {"05/03/2024", kMarch5, kMarch5},  // day first wins
    {"5/3/2024", kMarch5, kMarch5},
    {"12/25/2024", localDate(2024, 12, 25), localDate(2024, 12, 25)},
    {"2024-03", localDate(2024, 3, 1), localDate(2024, 3, 1)},
    {"3/2024", localDate(2024, 3, 1), localDate(2024, 3, 1)},
    {"03/2024", localDate(2024, 3, 1), localDate(2024, 3, 1)},
    {"Mar 5, 2024", kMarch5, kMarch5},
    {"5 Mar 2024", kMarch5, kMarch5},
    {"mar 5, 2024", std::nullopt, std::nullopt},
    {"March 5, 2024", std::nullopt, std::nullopt},
    {"31/02/2024", std::nullopt, std::nullopt},
    {"1700000000", localDateTime(2023, 11, 14, 23, 13, 20), localDateTime(2023, 11, 14, 22, 13, 20)},
    {"1700000000000", localDateTime(2023, 11, 14, 23, 13, 20), localDateTime(2023, 11, 14, 22, 13, 20)},
    {"+170000000", localDateTime(1975, 5, 22, 15, 13, 20), localDateTime(1975, 5, 22, 14, 13, 20)},
    {"0000000000", localDateTime(1970, 1, 1, 1, 0), localDate(1970, 1, 1)},
    {"20240305", kMarch5, kMarch5},
    {"2024-03-05T10:00:00Z", localDateTime(2024, 3, 5, 11, 0), localDateTime(2024, 3, 5, 10, 0)},
    {"2024/03/05", kMarch5, kMarch5},
    {"2024-3-5", kMarch5, kMarch5},
    {"05-03-2024", kMarch5, kMarch5},
    {"12-25-2024", localDate(2024, 12, 25), localDate(2024, 12, 25)},
    {"05.03.2024", kMarch5, kMarch5},
    {"2024.03.05", kMarch5, kMarch5},
    {"05/03/24", kMarch5, kMarch5},  // the clock is in 2026: 24 is 2024
    {"05/03/99", localDate(1999, 3, 5), localDate(1999, 3, 5)},
    {"05/03/46", localDate(2046, 3, 5), localDate(2046, 3, 5)},
    {"05/03/47", localDate(1947, 3, 5), localDate(1947, 3, 5)},
    {"  05/03/2024  ", kMarch5, kMarch5},
    {"05/03/2024 10:00", std::nullopt, std::nullopt},
    {"05//03/2024", std::nullopt, std::nullopt},
    {"", std::nullopt, std::nullopt},
    {"   ", std::nullopt, std::nullopt},
    {"abc", std::nullopt, std::nullopt},
    {"12345", std::nullopt, std::nullopt},
    {"29/02/2023", std::nullopt, std::nullopt},
    {"29/02/2024", localDate(2024, 2, 29), localDate(2024, 2, 29)},
};

void expectDates(bool underRome) {
  for (const auto& c : kDateCases) {
    EXPECT_EQ(underRome ? c.rome : c.utc, parseFlexibleDate(c.text)) << c.text;
  }
}

class FlexibleDate : public testing::Test {
 protected:
  // Two-digit years depend on the clock, so it is set here and reset after each test.
  FlexibleDate() { Clock::setNowForTesting(localDateTime(2026, 6, 15, 12, 0)); }
  ~FlexibleDate() override { Clock::reset(); }
};

TEST_F(FlexibleDate, ReadsDateCellsUnderRome) {
  testkit::ScopedEnvironmentVariable rome("TZ", "Europe/Rome");
  expectDates(true);
}

TEST_F(FlexibleDate, ReadsDateCellsUnderUtc) {
  testkit::ScopedEnvironmentVariable utc("TZ", "UTC");
  expectDates(false);
}

// The edge is 8,640,000,000,000,000 ms, which is 100,000,000 days of 86,400,000 ms. Sixteen digits
// still read as milliseconds.
TEST_F(FlexibleDate, ReadsMillisecondCountsToTheEdgeOfTheRange) {
  testkit::ScopedEnvironmentVariable utc("TZ", "UTC");
  EXPECT_EQ(LocalDateTime{milliseconds{1'700'000'000'000'000}}, parseFlexibleDate("1700000000000000"));
  EXPECT_EQ(LocalDateTime{-days{100'000'000}}, parseFlexibleDate("-8640000000000000"));
}

// One millisecond past the edge, a 17-digit count and an overflowing negative all throw
// std::out_of_range, and the message quotes the cell.
TEST_F(FlexibleDate, RefusesAMillisecondCountBeyondTheRangeNamingTheCell) {
  for (const char* cell : {"12345678901234567", "8640000000000001", "-99999999999999999999999999"}) {
    try {
      parseFlexibleDate(cell);
      ADD_FAILURE() << cell << " was read";
    } catch (const std::out_of_range& error) {
      EXPECT_NE(std::string::npos, std::string(error.what()).find(cell)) << error.what();
    }
  }
}

// With month-first order, a first field of 13 cannot be a month, so "13/05/2024" is read as May
// 13. Dotted and ISO cells ignore the order.
TEST_F(FlexibleDate, MonthFirstOrderReadsTheFirstFieldAsTheMonth) {
  EXPECT_EQ(kMarch5, parseFlexibleDate("03/05/2024", DateOrder::monthFirst));
  EXPECT_EQ(kMarch5, parseFlexibleDate("03-05-2024", DateOrder::monthFirst));
  EXPECT_EQ(localDate(2024, 5, 13), parseFlexibleDate("13/05/2024", DateOrder::monthFirst));
  EXPECT_EQ(localDate(2024, 3, 5), parseFlexibleDate("05.03.2024", DateOrder::monthFirst));  // no dotted month-first form
  EXPECT_EQ(kMarch5, parseFlexibleDate("2024-03-05", DateOrder::monthFirst));
}

struct ColumnCase {
  const char* label;
  std::vector<const char*> cells;
  DateOrder order;
};

// A column reads month first only when some second field is above 12 and no first field is. A
// column that shows both, a lone cell, a column where nothing tells, and an empty column all stay
// day first. ISO, dotted, named-month and mixed-separator cells add no vote.
TEST(DateOrderVote, ReadsAColumnMonthFirstOnlyWhenItsSecondFieldsTell) {
  const std::vector<ColumnCase> cases = {
      {"month-first column", {"03/05/2024", "04/15/2024", "12/31/2024"}, DateOrder::monthFirst},
      {"day-first column", {"03/05/2024", "15/04/2024", "31/12/2024"}, DateOrder::dayFirst},
      {"both fields above 12 somewhere", {"03/15/2024", "13/05/2024"}, DateOrder::dayFirst},
      {"a lone cell", {"05/03/2024"}, DateOrder::dayFirst},
      {"nothing tells", {"01/02/2024", "03/04/2024"}, DateOrder::dayFirst},
      {"dashes and two-digit years", {"1-2-24", "3-14-24"}, DateOrder::monthFirst},
      {"other forms do not vote", {"2024-03-05", "13.05.2024", "Mar 5, 2024", "03/15/2024"}, DateOrder::monthFirst},
      {"mixed separators do not vote", {"03/15-2024"}, DateOrder::dayFirst},
      {"an empty column", {}, DateOrder::dayFirst},
  };
  for (const auto& c : cases) {
    DateOrderVote vote;
    for (const char* cell : c.cells) vote.add(cell);
    EXPECT_EQ(c.order, vote.order()) << c.label;
  }
}

// The same cell "03/05/2024" becomes March 5 or May 3, depending on the order its column's vote
// returns.
TEST_F(FlexibleDate, ColumnsReadInTheOrderTheirCellsTell) {
  const std::vector<const char*> monthFirst = {"03/05/2024", "04/15/2024"};
  const std::vector<const char*> dayFirst = {"03/05/2024", "15/04/2024"};
  DateOrderVote monthVote, dayVote;
  for (const char* cell : monthFirst) monthVote.add(cell);
  for (const char* cell : dayFirst) dayVote.add(cell);
  EXPECT_EQ(kMarch5, parseFlexibleDate(monthFirst[0], monthVote.order()));
  EXPECT_EQ(localDate(2024, 4, 15), parseFlexibleDate(monthFirst[1], monthVote.order()));
  EXPECT_EQ(localDate(2024, 5, 3), parseFlexibleDate(dayFirst[0], dayVote.order()));
  EXPECT_EQ(localDate(2024, 4, 15), parseFlexibleDate(dayFirst[1], dayVote.order()));
}

}  // namespace
}  // namespace vandrelle
