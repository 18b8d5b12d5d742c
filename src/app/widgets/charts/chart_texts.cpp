#include "app/widgets/charts/chart_texts.h"

#include <array>
#include <charconv>

#include "platform/format/rounding.h"

namespace vandrelle {
namespace {

// The whole number, with no separators whatever the locale.
std::string wholeNumberText(double value) {
  std::array<char, 400> digits{};
  const auto written =
      std::to_chars(digits.data(), digits.data() + digits.size(), roundHalfAwayFromZero(value), std::chars_format::fixed, 0);
  return std::string(digits.data(), written.ptr);
}

}  // namespace

double sharePercent(double amount, double total) { return total > 0 ? amount / total * 100 : 0; }

std::string shareText(double amount, double total) { return wholeNumberText(sharePercent(amount, total)) + "%"; }

std::string amountText(const std::string& symbol, double amount) { return symbol + wholeNumberText(amount); }

std::string legendFiguresText(double amount, double total, const std::string& symbol) {
  return shareText(amount, total) + "  (" + amountText(symbol, amount) + ")";
}

}  // namespace vandrelle
