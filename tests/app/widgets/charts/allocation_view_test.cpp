/*
 * Checks that allocationView turns a grouping into donut sections, legend rows, accessible section
 * names and a total string, with a currency symbol prefixed to amounts. Shares come from shareBase
 * and the total from printedTotal. The touched index, where -1 means none, changes only that
 * section's title, radius and text placement. Colours come from a palette for each side and wrap
 * by index.
 */
#include "app/widgets/charts/allocation_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vandrelle {
namespace {

// The shares come from 6000/6500 = 92% and 500/6500 = 8%, and the printed total is 6000-500 =
// 5500.
AllocationGrouping stocksAndArt() {
  return {.groups = {{"stocks", 6000}, {"art", -500}}, .shareBase = 6500, .printedTotal = 5500};
}

TEST(AllocationView, SectionsLegendAndTotal) {
  // -1 touches no section, so every section shows its share.
  const AllocationView view = allocationView(AllocationSide::kAssets, stocksAndArt(), -1, "€");
  ASSERT_EQ(2u, view.sections.size());
  const DonutSection& art = view.sections[1];
  // A negative amount still gets a positive arc size, namely its absolute value.
  EXPECT_DOUBLE_EQ(500, art.value) << "a section's size is its absolute amount";
  EXPECT_EQ("8%", art.title);
  EXPECT_DOUBLE_EQ(40, art.radius);
  EXPECT_DOUBLE_EQ(10, art.titleSize);
  EXPECT_EQ(700, art.titleWeight);
  EXPECT_DOUBLE_EQ(0.6, art.titleOffset);
  EXPECT_EQ(Color::fromRgb(0xFF9800), art.color);
  EXPECT_EQ(Color::fromRgb(0x2196F3), view.sections[0].color);
  EXPECT_EQ((std::vector<AllocationLegendRow>{{"Stocks", "92%  (€6000)", Color::fromRgb(0x2196F3)},
                                              {"Art", "8%  (€500)", Color::fromRgb(0xFF9800)}}),
            view.legend);
  EXPECT_EQ((std::vector<std::string>{"Stocks 92%", "Art 8%"}), view.sectionNames);
  // The total shows printedTotal (5500), not shareBase (6500).
  EXPECT_EQ("€5500", view.total);
}

TEST(AllocationView, TouchedSectionShowsItsAmountOutsideTheRing) {
  // Touching index 1 switches its title to the amount and enlarges it: radius 40 to 48, title size
  // 10 to 11, and offset 0.6 to 1.4, which places the title outside the ring. Section 0 keeps its
  // untouched look.
  const AllocationView view = allocationView(AllocationSide::kAssets, stocksAndArt(), 1, "€");
  const DonutSection& art = view.sections[1];
  EXPECT_EQ("€500", art.title);
  EXPECT_DOUBLE_EQ(48, art.radius);
  EXPECT_DOUBLE_EQ(11, art.titleSize);
  EXPECT_DOUBLE_EQ(1.4, art.titleOffset);
  EXPECT_EQ("92%", view.sections[0].title);
  EXPECT_DOUBLE_EQ(40, view.sections[0].radius);
  // The touched section's accessible name adds its amount before the share.
  EXPECT_EQ("Art €500 (8%)", view.sectionNames[1]);
}

// 10/1000 = 1%, yet the section still gets a title.
TEST(AllocationView, EverySectionIsLabelledHoweverSmall) {
  const AllocationGrouping grouping{
      .groups = {{"credit_card", 990}, {"overdraft", 10}}, .shareBase = 1000, .printedTotal = 1000};
  const AllocationView view = allocationView(AllocationSide::kDebts, grouping, -1, "$");
  EXPECT_EQ("99%", view.sections[0].title);
  EXPECT_EQ("1%", view.sections[1].title);
  EXPECT_EQ("Overdraft", view.legend[1].label);
  EXPECT_EQ("1%  ($10)", view.legend[1].figures);
}

// Twelve keys against a 10-colour asset palette: index 10 takes colour 0 and index 11 takes colour
// 1, and legend rows match their sections.
TEST(AllocationView, TwelveKeysWrapThePalette) {
  AllocationGrouping grouping;
  for (int i = 0; i < 12; ++i) {
    // The amounts run from 120 down to 109, so each key's index stays its position in the donut.
    grouping.groups.push_back({"class_" + std::to_string(i), 120.0 - i});
    grouping.shareBase += 120.0 - i;
  }
  const AllocationView assets = allocationView(AllocationSide::kAssets, grouping, -1, "€");
  const AllocationLook& look = allocationLook(AllocationSide::kAssets);
  ASSERT_EQ(10u, look.palette.size());
  EXPECT_EQ(look.palette[9], assets.sections[9].color);
  EXPECT_EQ(look.palette[0], assets.sections[10].color);
  EXPECT_EQ(look.palette[1], assets.sections[11].color);
  EXPECT_EQ(look.palette[1], assets.legend[11].color);

  const AllocationView debts = allocationView(AllocationSide::kDebts, grouping, -1, "€");
  // The debt palette has eight colours, so index 8 wraps back to the first debt colour.
  EXPECT_EQ(Color::fromRgb(0xF44336), debts.sections[8].color) << "eight debt colours";
  EXPECT_EQ(Color::fromRgb(0x607D8B), debts.sections[7].color);
}

// A share base of 0 gives 0% instead of dividing by zero.
TEST(AllocationView, ShareBaseNotAboveZeroGivesZeroPercent) {
  const AllocationGrouping grouping{.groups = {{"cash", 0.0}}, .shareBase = 0, .printedTotal = 0};
  const AllocationView view = allocationView(AllocationSide::kAssets, grouping, -1, "€");
  EXPECT_EQ("0%", view.sections[0].title);
  EXPECT_EQ("€0", view.total);
}

}  // namespace
}  // namespace vandrelle
