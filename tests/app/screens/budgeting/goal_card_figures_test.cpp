/*
 * Checks the pure figures behind a goal card: whole days left to a target date, the percent,
 * saved, target and remaining amounts as currency text, and the amount needed per month.
 * goalDaysLeft and goalNeedPerMonth are tested on their own, and GoalCardFigures::of is checked
 * against a table of goals. Every case is measured from one fixed afternoon passed in explicitly,
 * so no test depends on the real clock.
 */
#include "app/screens/budgeting/goal_card_figures.h"

#include <gtest/gtest.h>

#include "platform/clock/iso_date_time.h"
#include "tests/support/scoped_time_zone.h"

namespace vandrelle {
namespace {

using std::chrono::hours;

// Every case counts from this instant, 14:00 local time, so "midnight tomorrow" is only ten hours
// later.
const LocalDateTime kAfternoon = localDateTime(2026, 12, 14, 14, 0);

SavingsGoal goalOf(double target, double saved, std::optional<LocalDateTime> date) {
  return SavingsGoal({.id = "g", .name = "Trip", .targetAmount = target, .currentAmount = saved, .targetDate = date});
}

TEST(GoalCardFigures, DaysLeftDropTheFraction) {
  // Berlin has a real clock change at the end of March, which the elapsed-time case below relies
  // on.
  testkit::ScopedTimeZone zone("Europe/Berlin");
  const struct {
    const char* label;
    std::optional<LocalDateTime> date;
    std::optional<int> days;
  } cases[] = {
      {"no date", std::nullopt, std::nullopt},
      {"10 hours ahead", kAfternoon + hours(10), 0},
      {"midnight tomorrow", localDate(2026, 12, 15), 0},
      {"34 hours ahead", kAfternoon + hours(34), 1},
      {"90 days and an hour", kAfternoon + hours(24 * 90 + 1), 90},
      {"10 hours ago", kAfternoon - hours(10), 0},
      {"36 hours ago", kAfternoon - hours(36), -1},
  };
  // The fraction is dropped toward zero: 34 hours ahead is about 1.42 days and gives 1, 36 hours
  // ago is -1.5 and gives -1, and 10 hours either way gives 0.
  for (const auto& c : cases) EXPECT_EQ(c.days, goalDaysLeft(c.date, kAfternoon)) << c.label;
  // Elapsed time: the night clocks go forward is an hour short.
  EXPECT_EQ(1, goalDaysLeft(localDateTime(2026, 3, 30, 12, 0), localDateTime(2026, 3, 28, 12, 0)));
}

TEST(GoalCardFigures, ShowsTheDaysAmountsAndNeedPerMonth) {
  const struct {
    const char* label;
    SavingsGoal goal;
    std::optional<std::string> daysLine;
    const char* percent;
    const char* saved;
    const char* target;
    const char* remaining;
    std::optional<std::string> need;
  } cases[] = {
      {"ninety days", goalOf(5000, 1250, kAfternoon + hours(24 * 90 + 1)), "90 days left", "25%", "€1,250", "€5,000",
       "€3,750", "€1250"},
      {"midnight tomorrow", goalOf(5000, 1250, localDate(2026, 12, 15)), "Past due", "25%", "€1,250", "€5,000",
       "€3,750", std::nullopt},
      {"one day", goalOf(5000, 1250, kAfternoon + hours(34)), "1 days left", "25%", "€1,250", "€5,000", "€3,750",
       "€112500"},
      {"no date", goalOf(5000, 1250, std::nullopt), std::nullopt, "25%", "€1,250", "€5,000", "€3,750", std::nullopt},
      {"saved above the target", goalOf(5000, 6000, kAfternoon + hours(24 * 30)), "30 days left", "100%", "€6,000",
       "€5,000", "€0", "€0"},
      {"a fraction saved", goalOf(5000, 1250.6, std::nullopt), std::nullopt, "25%", "€1,251", "€5,000", "€3,749",
       std::nullopt},
      {"no target", goalOf(0, 20, std::nullopt), std::nullopt, "0%", "€20", "€0", "€0", std::nullopt},
  };
  // Zero days left shows as "Past due" with no need per month, so a target ten hours away already
  // counts as past.
  for (const auto& c : cases) {
    // The currency symbol comes from the caller, and the figures only prefix it; the goal's own
    // currency plays no part here.
    const auto figures = GoalCardFigures::of(c.goal, kAfternoon, "€");
    EXPECT_EQ(c.daysLine, figures.daysLine) << c.label;
    EXPECT_EQ(c.percent, figures.percentText) << c.label;
    EXPECT_EQ(c.saved, figures.saved) << c.label;
    EXPECT_EQ(c.target, figures.target) << c.label;
    EXPECT_EQ(c.remaining, figures.remaining) << c.label;
    EXPECT_EQ(c.need, figures.needPerMonth) << c.label;
  }
}

// A month counts as 30 days, so the need is what is left divided by days/30.
TEST(GoalCardFigures, NeedPerMonthSpreadsWhatIsLeftOverThirtyDayMonths) {
  const auto goal = goalOf(5000, 1250, std::nullopt);
  // 3750 left over 1 day is 3750 / (1/30) = 112500 a month, the figure the card shows for "one
  // day".
  EXPECT_DOUBLE_EQ(3750 * 30.0, *goalNeedPerMonth(goal, 1));
  // 3750 over 90 days is 3750 / 3 = 1250.
  EXPECT_DOUBLE_EQ(1250, *goalNeedPerMonth(goal, 90));
  EXPECT_FALSE(goalNeedPerMonth(goal, 0));
  EXPECT_FALSE(goalNeedPerMonth(goal, -3));
  EXPECT_FALSE(goalNeedPerMonth(goal, std::nullopt));
  // A goal saved past its target needs 0, not a negative amount.
  EXPECT_DOUBLE_EQ(0, *goalNeedPerMonth(goalOf(5000, 6000, std::nullopt), 10));
}

}  // namespace
}  // namespace vandrelle
