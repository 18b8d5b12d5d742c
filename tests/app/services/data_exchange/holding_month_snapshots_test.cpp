/*
 * Tests HoldingMonthSnapshots, which maps a holding and a "YYYY-MM" month to the first rowid added
 * for them and the number of rows added. Later adds for a kept month only raise the count. find
 * returns nothing for pairs never added, for a holding differing in case, and for month text that
 * is not exact YYYY-MM within 0001-01 to 9999-12.
 */
#include "app/services/data_exchange/holding_month_snapshots.h"

#include <gtest/gtest.h>

#include <string>

namespace vandrelle {
namespace {

// Pads the year to four digits and the month to two, so year 38, month 2 gives "0038-02".
std::string monthText(int year, int month) {
  std::string text = std::to_string(year);
  text.insert(0, 4 - text.size(), '0');
  return text + (month < 10 ? "-0" : "-") + std::to_string(month);
}

TEST(HoldingMonthSnapshots, KeepsTheFirstRowidAndCountOfEveryMonthOfEveryHoldingThroughGrowth) {
  HoldingMonthSnapshots months;
  // Far more months than the first table holds, ten holdings interleaved,
  // each month's rowid telling holding and month apart.
  for (int year = 1; year <= 9999; year += 37) {
    for (int month = 1; month <= 12; ++month) {
      for (int holding = 0; holding < 10; ++holding)
        months.add("h" + std::to_string(holding), monthText(year, month), year * 1000 + month * 10 + holding);
    }
  }
  months.add("h3", "2024-05", 1);  // two more rows of a month that has none yet
  months.add("h3", "2024-05", 2);
  months.add("h3", "2024-05", 3);
  months.add("h7", monthText(38, 2), 99);  // a second row of a month already kept

  for (int year = 1; year <= 9999; year += 37) {
    for (int month = 1; month <= 12; ++month) {
      for (int holding = 0; holding < 10; ++holding) {
        const auto found = months.find("h" + std::to_string(holding), monthText(year, month));
        ASSERT_TRUE(found) << holding << " " << monthText(year, month);
        EXPECT_EQ(year * 1000 + month * 10 + holding, found->rowid) << holding << " " << monthText(year, month);
      }
    }
  }
  // Three adds for h3 in 2024-05 leave 3 rows and the first rowid, 1. h7's 0038-02 now has 2 rows
  // but keeps 38027, while h6's same month stays at 1.
  EXPECT_EQ(3, months.find("h3", "2024-05")->rows);
  EXPECT_EQ(1, months.find("h3", "2024-05")->rowid) << "the first row's";
  EXPECT_EQ(2, months.find("h7", monthText(38, 2))->rows);
  EXPECT_EQ(38027, months.find("h7", monthText(38, 2))->rowid) << "still the first row's";
  EXPECT_EQ(1, months.find("h6", monthText(38, 2))->rows);
}

TEST(HoldingMonthSnapshots, FindsNothingForAMonthOrHoldingItWasNotGiven) {
  HoldingMonthSnapshots months;
  EXPECT_FALSE(months.find("h1", "2024-01")) << "empty";
  // Room is reserved only after the lookup on an empty map; the following add and finds must
  // behave as without it.
  months.reserve(1000);
  months.add("h1", "2024-01", 5);
  const struct {
    const char* holding;
    const char* month;
  } kAbsent[] = {{"h1", "2024-02"}, {"h1", "2023-01"}, {"h2", "2024-01"}, {"H1", "2024-01"},
                 {"h1", "2024-1"},  {"h1", "2024-01-01"}, {"h1", ""}};
  for (const auto& absent : kAbsent)
    EXPECT_FALSE(months.find(absent.holding, absent.month)) << absent.holding << " " << absent.month;
  EXPECT_EQ(5, months.find("h1", "2024-01")->rowid);
}

TEST(HoldingMonthSnapshots, AStoredMonthThatNoRowCanNameIsNotKept) {
  HoldingMonthSnapshots months;
  // Months out of range or malformed are dropped at add, so even the same text finds nothing. The
  // extremes 9999-12 and 0001-01 are still kept.
  for (const char* odd : {"2024-13", "2024-00", "0000-05", "2024/05", "24-05", "2024-05x", "abcd-ef"})
    months.add("h1", odd, 1);
  for (const char* odd : {"2024-13", "2024-00", "0000-05", "2024/05", "24-05", "2024-05x", "abcd-ef"})
    EXPECT_FALSE(months.find("h1", odd)) << odd;
  months.add("h1", "9999-12", 2);
  months.add("h1", "0001-01", 3);
  EXPECT_EQ(2, months.find("h1", "9999-12")->rowid);
  EXPECT_EQ(3, months.find("h1", "0001-01")->rowid);
}

}  // namespace
}  // namespace vandrelle
