/*
 * Formats chart figures as whole amounts, percentages and symbol-prefixed amounts, routing every
 * non-finite amount to fixed texts before any formatter sees it.
 */
#include "app/widgets/charts/chart_texts.h"

#include <cmath>

#include "platform/format/fixed_decimals.h"
#include "platform/format/number_format.h"

namespace vandrelle {

std::string nonFiniteText(double amount) {
  if (std::isinf(amount)) return amount > 0 ? "∞" : "-∞";
  // The callers test isfinite first, so NaN is the only value that reaches this line.
  return "0";
}

double sharePercent(double amount, double total) {
  // !(total > 0) also rejects a NaN total, which a plain total <= 0 test would let through.
  if (!(total > 0) || !std::isfinite(total) || !std::isfinite(amount)) return 0;
  const double percent = amount / total * 100;
  // A finite but tiny total can still overflow: 1e300 / 1e-10 * 100 is infinite and shows as 0.
  return std::isfinite(percent) ? percent : 0;
}

std::string shareText(double amount, double total) { return formatFixed(sharePercent(amount, total), 0) + "%"; }

std::string amountText(const std::string& symbol, double amount) {
  return symbol + (std::isfinite(amount) ? formatFixed(amount, 0) : nonFiniteText(amount));
}

std::string groupedWholeText(double amount) {
  return std::isfinite(amount) ? formatWholeAmount(amount) : nonFiniteText(amount);
}

std::string legendFiguresText(double amount, double total, const std::string& symbol) {
  return shareText(amount, total) + "  (" + amountText(symbol, amount) + ")";
}

}  // namespace vandrelle
