/*
 * Converts between stored budget rows and Budget records, with the alert thresholds kept as one
 * comma-joined text. parseAlertThresholds splits that text and readThreshold reads each piece;
 * formatAlertThresholds writes it back. mapBudget and createBudgetCompanion apply these together
 * with the period name conversions.
 */
#include "app/services/ledger/budget_mapper.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <utility>

#include "platform/format/shortest_number.h"
#include "platform/text/white_space_trim.h"

namespace vandrelle {
namespace {

// The level given to a piece that readThreshold cannot read.
constexpr double kUnreadableThreshold = 75;

// A finite decimal number filling the whole piece; a leading "+" is allowed.
std::optional<double> readThreshold(std::string_view piece) {
  piece = trimWhiteSpace(piece);
  // from_chars rejects a leading '+', so one is dropped here; "+-5" keeps its '+' and then fails
  // instead of reading as -5.
  if (piece.size() > 1 && piece.front() == '+' && piece[1] != '-') piece.remove_prefix(1);
  double value = 0;
  const auto end = piece.data() + piece.size();
  const auto [stop, error] = std::from_chars(piece.data(), end, value);
  // Rejects an empty piece, trailing text such as "90%", out-of-range numbers, and "inf" or "nan",
  // which from_chars would otherwise accept.
  if (piece.empty() || error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

std::vector<BudgetAlert> parseAlertThresholds(std::string_view text) {
  if (text.empty()) {
    const auto defaults = BudgetAlert::defaults();
    return {defaults.begin(), defaults.end()};
  }
  std::vector<BudgetAlert> alerts;
  std::size_t start = 0;
  // The <= lets the loop reach the piece after the last comma, where find gives npos, clamped to
  // size. For "80,,95" the empty middle piece is skipped and two alerts result.
  while (start <= text.size()) {
    const auto comma = std::min(text.find(',', start), text.size());
    const auto piece = text.substr(start, comma - start);
    // A piece of blanks only is not empty here, so it is trimmed to nothing, fails to read, and
    // becomes 75 rather than being skipped.
    if (!piece.empty()) alerts.push_back({readThreshold(piece).value_or(kUnreadableThreshold), true});
    start = comma + 1;
  }
  return alerts;
}

std::string formatAlertThresholds(const std::vector<BudgetAlert>& alerts) {
  std::string text;
  for (std::size_t i = 0; i < alerts.size(); ++i) {
    if (!std::isfinite(alerts[i].threshold))
      throw std::invalid_argument("Budget.alerts: a threshold is not a finite number");
    text += (i == 0 ? "" : ",") + formatShortest(alerts[i].threshold);
  }
  return text;
}

Budget mapBudget(DriftBudget row) {
  return Budget({
      .id = std::move(row.id),
      .category = std::move(row.category),
      .monthlyLimit = row.monthlyLimit,
      .currency = std::move(row.currency),
      .period = budgetPeriodFromName(row.periodType),
      .rolloverAmount = row.rolloverAmount,
      .alerts = parseAlertThresholds(row.alertThresholds),
      .isEnvelopeBudget = row.isEnvelopeBudget,
  });
}

BudgetsCompanion createBudgetCompanion(const Budget& budget) {
  return BudgetsCompanion{
      .id = budget.id(),
      .category = budget.category(),
      .monthlyLimit = budget.monthlyLimit(),
      .currency = budget.currency(),
      .periodType = budgetPeriodName(budget.period()),
      .rolloverAmount = budget.rolloverAmount(),
      .alertThresholds = formatAlertThresholds(budget.alerts()),
      .isEnvelopeBudget = budget.isEnvelopeBudget(),
  };
}

}  // namespace vandrelle
