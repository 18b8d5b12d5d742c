/*
 * Drives real pointer motion over the category donut and checks that hovering sets touchedIndex
 * and restyles that section, and that leaving restores it. pumpUntil runs the main loop until the
 * motion events have been handled. The second test shows that the touch survives new figures
 * pushed by setFigures.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/widgets/charts/category_pie_chart.h"
#include "tests/app/widgets/charts/category_pie_chart_fixture.h"
#include "tests/support/main_loop_pump.h"

namespace vandrelle {
namespace {

using testkit::pumpUntil;
using CategoryPieChartTest = testkit::CategoryPieChartTest;

TEST_F(CategoryPieChartTest, HoveringASectionTouchesItAndLeavingRestoresIt) {
  showCard(groceriesAndTravel());
  touchSection(1);
  // Pointer events arrive asynchronously, so the test pumps until the touch registers.
  ASSERT_TRUE(pumpUntil([&] { return card().touchedIndex() == 1; })) << "Groceries is the second section";
  EXPECT_EQ("€1250", card().donut().painter().sections()[1].title);
  movePointerOffTheDonut();
  ASSERT_TRUE(pumpUntil([&] { return card().touchedIndex() == -1; }));
  // Once the touch is gone, the title returns to the share (1250/2976 = 42%) and the radius to 40.
  EXPECT_EQ("42%", card().donut().painter().sections()[1].title);
  EXPECT_DOUBLE_EQ(40, card().donut().painter().sections()[1].radius);
}

TEST_F(CategoryPieChartTest, TouchedSectionShowsItsAmountOutsideTheRingAndStaysAcrossNewFigures) {
  showCard(groceriesAndTravel());
  touchSection(1);
  ASSERT_TRUE(pumpUntil([&] { return card().touchedIndex() == 1; }));
  const auto& sections = card().donut().painter().sections();
  EXPECT_EQ("€1250", sections[1].title);
  EXPECT_DOUBLE_EQ(48, sections[1].radius);
  EXPECT_DOUBLE_EQ(1.4, sections[1].titleOffset);
  EXPECT_DOUBLE_EQ(11, sections[1].titleSize);
  // The untouched Travel section keeps its share of 1726/2976 = 58%.
  EXPECT_EQ("58%", sections[0].title);

  CategoryTotals more = groceriesAndTravel();
  // Travel at 2000 still exceeds Groceries at 1250, so Groceries stays at index 1 and the kept
  // touch still points at it.
  more["Travel"] = 2000.0;
  card().setFigures(more, "EUR");
  EXPECT_EQ(1, card().touchedIndex());
  EXPECT_EQ("€1250", card().donut().painter().sections()[1].title);
}

}  // namespace
}  // namespace vandrelle
