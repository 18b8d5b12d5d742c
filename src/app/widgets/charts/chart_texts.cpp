#include "app/widgets/charts/chart_texts.h"

#include "platform/format/fixed_decimals.h"

namespace vandrelle {

double sharePercent(double amount, double total) { return total > 0 ? amount / total * 100 : 0; }

std::string shareText(double amount, double total) { return formatFixed(sharePercent(amount, total), 0) + "%"; }

std::string amountText(const std::string& symbol, double amount) { return symbol + formatFixed(amount, 0); }

std::string legendFiguresText(double amount, double total, const std::string& symbol) {
  return shareText(amount, total) + "  (" + amountText(symbol, amount) + ")";
}

}  // namespace vandrelle
