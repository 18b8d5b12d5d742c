/*
 * Checks that CalendarMonth::plus moves by whole months in either direction and carries across
 * year ends, with key formatting the result as year-month; 2024-03 minus 27 months, that is two
 * years and three months back, gives 2021-12.
 */
#include "app/services/ledger/calendar_month.h"

#include <gtest/gtest.h>

namespace vandrelle {
namespace {

TEST(CalendarMonth, PlusStepsAcrossYearEndsBothWays) {
  struct Case {
    CalendarMonth from;
    int count;
    const char* expected;
  };
  const Case cases[] = {
      {{2024, 1}, 0, "2024-01"},  {{2024, 1}, -6, "2023-07"}, {{2024, 1}, -12, "2023-01"},
      {{2024, 12}, 1, "2025-01"}, {{2024, 7}, 18, "2026-01"}, {{2024, 3}, -27, "2021-12"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.expected, c.from.plus(c.count).key()) << c.from.key() << " plus " << c.count;
  }
}

}  // namespace
}  // namespace vandrelle
