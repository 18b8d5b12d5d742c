/*
 * Tests TransactionDateChoice, the state behind the date controls. Recent covers six months ending
 * with the current month, the arrows step by whole years, a month selects one calendar month, and
 * wholeYear widens the choice to its year. Each case gives the steps taken, then the expected
 * window from the first day's midnight to the last day's final second. It also gives the year
 * shown and which highlight is on.
 */
#include "app/screens/budgeting/transaction_date_choice.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/clock/iso_date_time.h"

namespace vandrelle {
namespace {

// The fixed now that kRecent and most cases use.
const LocalDateTime kNow = localDateTime(2026, 3, 15, 14, 0);

LocalDateTime at(const std::string& date, const char* time) { return *parseIsoDateTime(date + "T" + time); }

struct ChoiceCase {
  const char* label;
  std::function<TransactionDateChoice()> choose;
  const char* from;  // "yyyy-MM-dd", from 00:00:00
  const char* to;    // "yyyy-MM-dd", to 23:59:59
  int year;
  bool recent;
  bool wholeYear;
  unsigned month;  // highlighted, 0 for none
  // Defaults to kNow. The January case overrides it because the window is computed from now.
  LocalDateTime now = kNow;
};

const TransactionDateChoice kRecent = TransactionDateChoice::recent(kNow);

// Stepping from Recent gives the whole neighbouring year, and a chosen month keeps its month
// across steps. February ends on the 29th or the 28th depending on the leap year.
const ChoiceCase kChoiceCases[] = {
    {"Recent in March 2026", [] { return kRecent; }, "2025-10-01", "2026-03-31", 2026, true, false, 0},
    {"Recent in January wraps into the year before",
     [] { return TransactionDateChoice::recent(localDateTime(2026, 1, 2, 8, 0)); }, "2025-08-01", "2026-01-31", 2026,
     true, false, 0, localDateTime(2026, 1, 2, 8, 0)},
    {"the left arrow from Recent: all of 2025", [] { return kRecent.steppedBy(-1); }, "2025-01-01", "2025-12-31",
     2025, false, true, 0},
    {"the right arrow from Recent: all of 2027", [] { return kRecent.steppedBy(1); }, "2027-01-01", "2027-12-31",
     2027, false, true, 0},
    {"Mar", [] { return kRecent.inMonth(3); }, "2026-03-01", "2026-03-31", 2026, false, false, 3},
    {"Mar, then the left arrow: March 2025", [] { return kRecent.inMonth(3).steppedBy(-1); }, "2025-03-01",
     "2025-03-31", 2025, false, false, 3},
    {"Feb in 2028 ends on the 29th", [] { return kRecent.steppedBy(2).inMonth(2); }, "2028-02-01", "2028-02-29",
     2028, false, false, 2},
    {"Feb in 2027 ends on the 28th", [] { return kRecent.steppedBy(1).inMonth(2); }, "2027-02-01", "2027-02-28",
     2027, false, false, 2},
    {"All of the year from a month", [] { return kRecent.inMonth(7).wholeYear(); }, "2026-01-01", "2026-12-31", 2026,
     false, true, 0},
    {"the whole year stays whole one year on", [] { return kRecent.inMonth(7).wholeYear().steppedBy(1); },
     "2027-01-01", "2027-12-31", 2027, false, true, 0},
};

TEST(TransactionDateChoice, EachControlGivesItsWindowAndHighlight) {
  for (const auto& c : kChoiceCases) {
    const auto choice = c.choose();
    const DateWindow window = choice.window(c.now);
    EXPECT_EQ(at(c.from, "00:00:00"), window.start) << c.label;
    EXPECT_EQ(at(c.to, "23:59:59"), window.end) << c.label;
    EXPECT_EQ(c.year, choice.year()) << c.label;
    EXPECT_EQ(c.recent, choice.isRecent()) << c.label;
    EXPECT_EQ(c.wholeYear, choice.highlightsWholeYear()) << c.label;
    // Exactly one month is highlighted, or none when month is 0.
    for (unsigned month = 1; month <= 12; ++month)
      EXPECT_EQ(month == c.month, choice.highlightsMonth(month)) << c.label << ", month " << month;
  }
}

TEST(TransactionDateChoice, TheSelectedMonthAgainChangesNothing) {
  const auto march = kRecent.inMonth(3);
  // Choosing the selected month again returns an equal choice rather than toggling it off.
  EXPECT_EQ(march, march.inMonth(3));
}

TEST(TransactionDateChoice, TheYearStaysWithinOneTo9999) {
  auto choice = kRecent.inMonth(12);
  while (choice.canStep(1)) choice = choice.steppedBy(1);
  EXPECT_EQ(9999, choice.year());
  EXPECT_EQ(choice, choice.steppedBy(1));
  EXPECT_EQ(at("9999-12-31", "23:59:59"), choice.window(kNow).end);
  while (choice.canStep(-1)) choice = choice.steppedBy(-1);
  EXPECT_EQ(1, choice.year());
  EXPECT_EQ(choice, choice.steppedBy(-1));
  // December is kept all the way down to year 1, so the window starts on the first of December.
  EXPECT_EQ(at("0001-12-01", "00:00:00"), choice.window(kNow).start);
}

}  // namespace
}  // namespace vandrelle
