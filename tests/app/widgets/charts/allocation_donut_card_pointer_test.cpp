/*
 * Drives the X pointer over the donuts and checks which section counts as touched and how the
 * painter draws it. With someAccounts, the debt sections are a line of credit of 1,500 and an
 * overdraft of 200, out of 1,700. A touched section shows its amount instead of its share, and
 * gets radius 48 against 40 and a title offset of 1.4. The hole and the area outside the ring
 * touch nothing.
 */
#include <gtest/gtest.h>

#include "app/widgets/charts/allocation_donut_card.h"
#include "tests/app/widgets/charts/allocation_chart_fixture.h"
#include "platform/ui/widget_finder.h"
#include "tests/support/main_loop_pump.h"

namespace vandrelle {
namespace {

using testkit::pumpUntil;
using AllocationChartTest = testkit::AllocationChartTest;

TEST_F(AllocationChartTest, HoverTouchesASectionAndNotTheHoleOrOutsideTheRing) {
  showCards(someAccounts(), someHoldings(), 720);
  touchSection(debts(), 1);
  ASSERT_TRUE(pumpUntil([&] { return debts().touchedIndex() == 1; })) << "Overdraft is the second section";
  const auto& sections = debts().donut().painter().sections();
  EXPECT_EQ("€200", sections[1].title);
  EXPECT_DOUBLE_EQ(48, sections[1].radius);
  EXPECT_DOUBLE_EQ(1.4, sections[1].titleOffset);
  // The untouched first section keeps its share: 1,500 of 1,700 rounds to 88%.
  EXPECT_EQ("88%", sections[0].title);

  pointAtHole(debts());
  ASSERT_TRUE(pumpUntil([&] { return debts().touchedIndex() == -1; })) << "the hole touches nothing";
  // 200 of 1,700 is 11.8%, shown as 12% once nothing is touched.
  EXPECT_EQ("12%", debts().donut().painter().sections()[1].title);

  touchSection(debts(), 0);
  ASSERT_TRUE(pumpUntil([&] { return debts().touchedIndex() == 0; }));
  pointOutsideTheRing(debts());
  ASSERT_TRUE(pumpUntil([&] { return debts().touchedIndex() == -1; })) << "outside the ring touches nothing";
  EXPECT_DOUBLE_EQ(40, debts().donut().painter().sections()[0].radius);
}

TEST_F(AllocationChartTest, TouchedSectionStaysAcrossNewInputs) {
  showCards(someAccounts(), someHoldings(), 720);
  touchSection(assets(), 1);
  ASSERT_TRUE(pumpUntil([&] { return assets().touchedIndex() == 1; }));
  std::vector<InvestmentHolding> holdings = someHoldings();
  holdings.push_back(holding("more", "broker", "stocks", 1000));
  // setInputs with one more holding rebuilds the sections but keeps the index, so section 1, the
  // art, stays touched and shows its amount.
  assets().setInputs(someAccounts(), holdings, "EUR", {{"EUR", 1.0}});
  EXPECT_EQ(1, assets().touchedIndex());
  EXPECT_EQ("€500", assets().donut().painter().sections()[1].title);
  // Stocks of 6,000 + 1,000 less the 500 of art give 6,500.
  EXPECT_EQ("€6500", WidgetFinder::labelText(assets(), "total_amount"));
}

}  // namespace
}  // namespace vandrelle
