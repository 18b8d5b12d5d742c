/*
 * Computes a goal card's numbers and texts apart from any widget. goalDaysLeft gives whole days to
 * the target date, and goalNeedPerMonth spreads what is still to save over those days.
 * GoalCardFigures::of formats both, together with the progress and the amounts.
 */
#include "app/screens/budgeting/goal_card_figures.h"

#include <algorithm>

#include "app/widgets/charts/chart_texts.h"
#include "app/widgets/progress_share.h"
#include "platform/format/number_format.h"

namespace vandrelle {
namespace {

constexpr double kDaysPerMonth = 30;

std::string groupedAmount(const std::string& symbol, double amount) { return symbol + formatWholeAmount(amount); }

}  // namespace

std::optional<int> goalDaysLeft(const std::optional<LocalDateTime>& targetDate, LocalDateTime now) {
  if (!targetDate) return std::nullopt;
  // duration_cast truncates toward zero, as whole days of a time span do.
  const auto left = std::chrono::duration_cast<std::chrono::days>(Clock::toInstant(*targetDate) - Clock::toInstant(now));
  return static_cast<int>(left.count());
}

std::optional<double> goalNeedPerMonth(const SavingsGoal& goal, std::optional<int> daysLeft) {
  if (!daysLeft || *daysLeft < 1) return std::nullopt;
  // Example: target 1000, saved 250 and 45 days left give 750 / (45 / 30) = 500 a month. A saved
  // amount above the target gives 0, and days under 1 returned earlier, so the divisor is never
  // zero.
  return std::max(goal.targetAmount() - goal.currentAmount(), 0.0) / (*daysLeft / kDaysPerMonth);
}

GoalCardFigures GoalCardFigures::of(const SavingsGoal& goal, LocalDateTime now, const std::string& symbol) {
  GoalCardFigures figures;
  figures.daysLeft = goalDaysLeft(goal.targetDate(), now);
  if (figures.daysLeft)
    figures.daysLine = *figures.daysLeft < 1 ? "Past due" : std::to_string(*figures.daysLeft) + " days left";
  figures.progress = goal.progress();
  figures.percentText = progressPercentText(figures.progress);
  figures.saved = groupedAmount(symbol, goal.currentAmount());
  figures.target = groupedAmount(symbol, goal.targetAmount());
  figures.remaining = groupedAmount(symbol, goal.remaining());
  if (const auto need = goalNeedPerMonth(goal, figures.daysLeft)) figures.needPerMonth = amountText(symbol, *need);
  return figures;
}

}  // namespace vandrelle
