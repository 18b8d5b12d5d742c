/*
 * Checks SavingsGoal's progress and remaining amount at their bounds, the icon and colour it
 * builds from stored integers, and copyWith. Every goal comes from one helper that sets only id,
 * name, amounts, date and currency, so the icon and colour seen are the goal's defaults.
 */
#include "app/models/savings_goal.h"

#include <gtest/gtest.h>

#include "platform/clock/iso_date_time.h"

namespace vandrelle {
namespace {

SavingsGoal goal(double target, double current) {
  return SavingsGoal({.id = "g1",
                      .name = "Holiday",
                      .targetAmount = target,
                      .currentAmount = current,
                      .targetDate = localDate(2025, 6, 1),
                      .currency = "EUR"});
}

TEST(SavingsGoal, ProgressAndRemainingAtTheirBounds) {
  struct Case {
    double target;
    double current;
    double progress;
    double remaining;
  };
  // The cases show progress as current over target clamped to 0..1, so 250 of 1000 gives 0.25 and
  // 1500 gives 1. Remaining is target minus current floored at 0, so -100 leaves 1100. A target of
  // zero or below gives 0 for both.
  const Case cases[] = {
      {1000, 250, 0.25, 750}, {1000, 1000, 1, 0}, {1000, 1500, 1, 0}, {1000, -100, 0, 1100},
      {0, 50, 0, 0},          {-10, 5, 0, 0},     {0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const auto g = goal(c.target, c.current);
    // EXPECT_DOUBLE_EQ allows for rounding in the division.
    EXPECT_DOUBLE_EQ(c.progress, g.progress()) << c.target << " / " << c.current;
    EXPECT_DOUBLE_EQ(c.remaining, g.remaining()) << c.target << " / " << c.current;
  }
}

TEST(SavingsGoal, IconAndColourFromStoredIntegers) {
  // The amounts don't matter here; only the icon and colour are read.
  const auto g = goal(1, 0);
  EXPECT_EQ(0xE559u, g.icon().codePoint());
  EXPECT_EQ("MaterialIcons", g.icon().fontFamily());
  // The value reads as ARGB: the top byte gives alpha 1.0, and each lower byte divided by 255
  // gives its channel.
  EXPECT_EQ(0xFF8B5A2Bu, g.color().value());
  EXPECT_DOUBLE_EQ(1.0, g.color().alpha());
  EXPECT_DOUBLE_EQ(0x8B / 255.0, g.color().red());
  EXPECT_DOUBLE_EQ(0x5A / 255.0, g.color().green());
  EXPECT_DOUBLE_EQ(0x2B / 255.0, g.color().blue());
}

TEST(SavingsGoal, CopyWithKeepsFieldsWithoutValue) {
  const auto original = goal(1000, 100);
  const auto kept = original.copyWith({});
  EXPECT_EQ("Holiday", kept.name());
  EXPECT_EQ(1000, kept.targetAmount());
  EXPECT_EQ(100, kept.currentAmount());
  EXPECT_EQ(localDate(2025, 6, 1), kept.targetDate());

  const auto changed = original.copyWith(
      {.currentAmount = 200, .name = "Trip", .targetAmount = 2000, .targetDate = localDate(2026, 1, 1)});
  EXPECT_EQ("g1", changed.id());
  EXPECT_EQ("Trip", changed.name());
  EXPECT_EQ(2000, changed.targetAmount());
  EXPECT_EQ(200, changed.currentAmount());
  EXPECT_EQ(localDate(2026, 1, 1), changed.targetDate());
  EXPECT_EQ("EUR", changed.currency());
  // The colour and icon integers are not in the update, so they carry over unchanged.
  EXPECT_EQ(original.colorValue(), changed.colorValue());
  EXPECT_EQ(original.iconCodePoint(), changed.iconCodePoint());
}

}  // namespace
}  // namespace vandrelle
