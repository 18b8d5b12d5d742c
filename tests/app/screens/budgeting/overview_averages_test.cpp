/*
 * Checks OverviewAverages::of over monthly report rows. Income, expenses and savings are averaged
 * over every row, zero months included. The savings rate is savings divided by income, shown to
 * one decimal place.
 */
#include "app/screens/budgeting/overview_averages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/widgets/charts/chart_texts.h"

namespace vandrelle {
namespace {

// Builds twelve months with all the money in the last one, so the averages show whether zero
// months count. For example, 4000 averages to 333, not 4000.
std::vector<ReportRow> averagesTwelveMonths(double lastIncome, double lastExpenses) {
  std::vector<ReportRow> rows;
  for (int month = 1; month <= 12; ++month) {
    ReportRow row = ReportRow::object();
    row["month"] = "2026-" + std::string(month < 10 ? "0" : "") + std::to_string(month);
    row["income"] = month == 12 ? lastIncome : 0.0;
    row["expenses"] = month == 12 ? lastExpenses : 0.0;
    rows.push_back(row);
  }
  return rows;
}

TEST(OverviewAverages, EveryMonthCountsInTheAverages) {
  const auto averages = OverviewAverages::of(averagesTwelveMonths(4000, 1000));
  // 1000/12 is about 83.3, shown as €83. Savings are 3000/12 = 250, and 250/333.3 gives 75.0%.
  EXPECT_EQ("€333", amountText("€", averages.income));
  EXPECT_EQ("€83", amountText("€", averages.expenses));
  EXPECT_EQ("€250", amountText("€", averages.savings));
  EXPECT_EQ("75.0%", averages.savingsRateText());
}

TEST(OverviewAverages, ZeroMonthsGiveZeroAndNoRate) {
  // Twelve zero months and an empty list both give a 0.0% rate instead of dividing by zero.
  for (const auto& rows : {averagesTwelveMonths(0, 0), std::vector<ReportRow>{}}) {
    const auto averages = OverviewAverages::of(rows);
    EXPECT_EQ(0, averages.income);
    EXPECT_EQ(0, averages.savings);
    EXPECT_EQ("0.0%", averages.savingsRateText());
  }
}

TEST(OverviewAverages, ExpensesAboveIncomeGiveNegativeSavingsAndRate) {
  const auto averages = OverviewAverages::of(averagesTwelveMonths(1200, 2400));
  EXPECT_LT(averages.savings, 0);
  // (1200 - 2400)/12 = -100, written after the symbol. The rate is -100/100 = -100.0%.
  EXPECT_EQ("€-100", amountText("€", averages.savings));
  EXPECT_EQ("-100.0%", averages.savingsRateText());
}

// Text in a figure reads as zero, and so does the missing expenses field.
TEST(OverviewAverages, AMissingOrTextFigureCountsAsZero) {
  ReportRow row = ReportRow::object();
  row["month"] = "2026-01";
  row["income"] = "lots";
  const auto averages = OverviewAverages::of({row});
  EXPECT_EQ(0, averages.income);
  EXPECT_EQ(0, averages.expenses);
}

}  // namespace
}  // namespace vandrelle
