/*
 * Checks the plain text helpers behind a recurring-series card: the schedule line, the signed
 * amount with a given currency symbol, and the menu entries for an active or paused series. The
 * first test runs a table of cases through a shared builder. The second compares whole entry
 * lists.
 */
#include "app/screens/recurring/recurring_series_texts.h"

#include <gtest/gtest.h>

#include "platform/clock/iso_date_time.h"

namespace vandrelle {
namespace {

// Fixes the id, account, description, category and currency, and leaves isActive at its default.
// Only the frequency, first date, amount and sign differ between the cases.
RecurringTransaction series(const std::string& frequency, LocalDateTime first, double amount, bool isIncome) {
  return RecurringTransaction({.id = "s", .accountId = "a", .amount = amount, .description = "Rent",
                               .category = "Housing and Utilities", .isIncome = isIncome, .currency = "EUR",
                               .frequency = frequency, .nextDate = first});
}

TEST(RecurringSeriesTexts, ScheduleLineAndAmountReadAsTheCardShowsThem) {
  struct Case {
    std::string frequency;
    LocalDateTime first;
    double amount;
    bool isIncome;
    std::string symbol;
    std::string schedule;
    std::string amountText;
  };
  // The cases show the formatting rules. The sign comes from isIncome. The symbol, whatever its
  // length, goes straight before the number. Amounts keep two decimals, so 0.125 reads "0.13" and
  // 1234567.891 reads "1234567.89", with no thousands separator. The 9:30 time of the weekly case
  // does not appear in the schedule line.
  const Case cases[] = {
      {"monthly", localDate(2026, 3, 5), 12.5, false, "€", "Monthly  \u2022  First: Mar 5, 2026", "-€12.50"},
      {"weekly", localDateTime(2026, 12, 14, 9, 30), 1200, true, "$", "Weekly  \u2022  First: Dec 14, 2026",
       "+$1200.00"},
      {"yearly", localDate(1999, 1, 31), 0.125, false, "CHF", "Yearly  \u2022  First: Jan 31, 1999", "-CHF0.13"},
      {"monthly", localDate(2026, 3, 5), 1234567.891, true, "£", "Monthly  \u2022  First: Mar 5, 2026",
       "+£1234567.89"},
  };
  for (const auto& c : cases) {
    const auto s = series(c.frequency, c.first, c.amount, c.isIncome);
    EXPECT_EQ(c.schedule, seriesScheduleLine(s)) << c.frequency;
    EXPECT_EQ(c.amountText, seriesAmountText(s, c.symbol)) << c.amount;
  }
}

TEST(RecurringSeriesTexts, MenuOffersPauseForAnActiveSeriesAndResumeForAPausedOne) {
  using A = RecurringAction;
  // Entries stay in the order Edit, toggle, Delete. Only the label of the middle entry depends on
  // the flag: "Pause" when active, "Resume" when paused.
  EXPECT_EQ((std::vector<RecurringMenuEntry>{{A::edit, "Edit"}, {A::toggleActive, "Pause"}, {A::remove, "Delete"}}),
            seriesMenuEntries(true));
  EXPECT_EQ((std::vector<RecurringMenuEntry>{{A::edit, "Edit"}, {A::toggleActive, "Resume"}, {A::remove, "Delete"}}),
            seriesMenuEntries(false));
}

}  // namespace
}  // namespace vandrelle
