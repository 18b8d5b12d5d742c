#pragma once

#include <optional>
#include <string>

#include "app/models/savings_goal.h"
#include "platform/clock/clock.h"

namespace vandrelle {

// The whole days from `now` to the target date, the fraction dropped (10
// hours ahead is 0, and so is 10 hours ago); none without a target date.
// Counted in elapsed time, so a night when clocks change is an hour shorter
// or longer.
std::optional<int> goalDaysLeft(const std::optional<LocalDateTime>& targetDate, LocalDateTime now);

// What is still to save, put per month over the days left: the larger of
// target − saved and 0, divided by days / 30; none unless at least a day is
// left.
std::optional<double> goalNeedPerMonth(const SavingsGoal& goal, std::optional<int> daysLeft);

// What one goal card of the Goals tab shows, apart from any widget.
struct GoalCardFigures {
  std::optional<int> daysLeft;
  // With a target date: "Past due" under a day, else "<n> days left".
  std::optional<std::string> daysLine;
  double progress = 0;           // SavingsGoal::progress
  std::string percentText;       // the progress in whole per cent, "25%"
  std::string saved;             // "€1,250": "#,##0" after the symbol
  std::string target;
  std::string remaining;
  std::optional<std::string> needPerMonth;  // "€1250": whole, not grouped

  static GoalCardFigures of(const SavingsGoal& goal, LocalDateTime now, const std::string& symbol);
};

}  // namespace vandrelle
