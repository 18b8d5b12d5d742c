#pragma once

#include "app/config/app_theme_colors.h"
#include "app/config/color.h"

namespace vandrelle {

// How far a budget's spending has gone into its monthly limit, and the one
// colour rule every budget bar follows. GTK-free.
struct BudgetProgress {
  // The bar's colour between `success` and `danger`: spending past 80 % of
  // the limit.
  static constexpr Color kWarningColour = Color::fromRgb(0xFF9800);
  static constexpr double kWarningShare = 0.8;

  // spent / limit clamped to 0..1 when the limit is above 0, else 0.
  double progress = 0;
  // Spent is above the limit (so any spending over a limit of 0).
  bool over = false;

  static BudgetProgress of(double spent, double limit);

  // `danger` when over, else kWarningColour when progress is above 0.8
  // (exactly 0.8 is still `success`), else `success`.
  Color barColour(const AppThemeColors& colors) const;

  bool operator==(const BudgetProgress&) const = default;
};

}  // namespace vandrelle
