/*
 * Runs a table of spent and limit pairs through BudgetProgress::of. For each pair it checks the
 * clamped share, the over flag and the bar colour against both the light and the dark palette.
 */
#include "app/widgets/budget_progress.h"

#include <gtest/gtest.h>

#include <limits>

namespace vandrelle {
namespace {

enum class Shade { success, warning, danger };

struct BudgetCase {
  const char* label;
  double spent;
  double limit;
  double progress;
  bool over;
  Shade shade;
};

// The table fixes the rules. Progress is spent over limit, clamped to 0..1, and is 0 for a
// non-positive limit or NaN spending. Over is set once spending passes the limit or the limit is
// negative. A share up to exactly 0.8 is success, above 0.8 up to the limit is warning, and over
// is danger. For example, 320.4 / 400 = 0.801 crosses 0.8 and turns to warning, while 400 / 400 =
// 1 stays warning because it is not over.
const BudgetCase kBudgetCases[] = {
    {"nothing spent", 0, 400, 0, false, Shade::success},
    {"120 of 400", 120, 400, 0.3, false, Shade::success},
    {"exactly 80 %", 320, 400, 0.8, false, Shade::success},
    {"80.1 %", 320.4, 400, 0.801, false, Shade::warning},
    {"exactly the limit", 400, 400, 1, false, Shade::warning},
    {"120 %", 480, 400, 1, true, Shade::danger},
    {"a limit of 0 without spending", 0, 0, 0, false, Shade::success},
    {"a limit of 0 with spending", 5, 0, 0, true, Shade::danger},
    {"a negative limit", 0, -10, 0, true, Shade::danger},
    {"a refund larger than the spending", -50, 400, 0, false, Shade::success},
    {"spending that is not a number", std::numeric_limits<double>::quiet_NaN(), 400, 0, false, Shade::success},
    {"an endless spending", std::numeric_limits<double>::infinity(), 400, 1, true, Shade::danger},
};

Color expectedColour(Shade shade, const AppThemeColors& colors) {
  switch (shade) {
    case Shade::success: return colors.success;
    // Warning is one fixed colour in both themes, while success and danger come from the palette.
    case Shade::warning: return Color::fromRgb(0xFF9800);
    case Shade::danger: return colors.danger;
  }
  // Reached only for a value outside the three enumerators; it keeps every path returning.
  return {};
}

TEST(BudgetProgress, ClampsTheShareAndColoursTheBarByHowFarItWent) {
  // Each case is checked once per palette, so a colour that is wrong in only one theme still
  // fails.
  for (const auto* colors : {&AppThemeColors::light(), &AppThemeColors::dark()}) {
    for (const auto& c : kBudgetCases) {
      const BudgetProgress progress = BudgetProgress::of(c.spent, c.limit);
      EXPECT_DOUBLE_EQ(c.progress, progress.progress) << c.label;
      EXPECT_EQ(c.over, progress.over) << c.label;
      EXPECT_EQ(expectedColour(c.shade, *colors), progress.barColour(*colors)) << c.label;
    }
  }
}

}  // namespace
}  // namespace vandrelle
