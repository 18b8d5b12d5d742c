/*
 * Formats the amounts shown on home dashboard cards from the shared number formatters, and maps
 * account type texts to icon code points.
 */
#include "app/screens/home/home_texts.h"

#include <map>

#include "app/services/market/exchange_rate_service.h"
#include "app/widgets/charts/chart_texts.h"
#include "platform/format/fixed_decimals.h"
#include "platform/format/number_format.h"

namespace vandrelle {
namespace {

// The code point returned for any account type not in the table, the empty type included.
constexpr std::uint32_t kBankIcon = 0xE84F;

}  // namespace

std::string budgetAmountsText(const std::string& symbol, double spent, double limit) {
  return amountText(symbol, spent) + " / " + amountText(symbol, limit);
}

std::string goalAmountsText(const std::string& symbol, double current, double target, const std::string& separator) {
  return symbol + formatWholeAmount(current) + separator + symbol + formatWholeAmount(target);
}

std::string accountBalanceText(const Account& account) {
  return ExchangeRateService::symbolFor(account.currency()) + formatFixed(account.balance(), 2);
}

std::uint32_t accountTypeIcon(const std::string& type) {
  // Built on the first call only. Lookup uses the exact, case-sensitive type text, so "Savings"
  // falls back to kBankIcon.
  static const std::map<std::string, std::uint32_t> kIcons = {
      {"checking", 0xE850}, {"savings", 0xE2EB}, {"broker", 0xE8E5}, {"equity", 0xF030}, {"line_of_credit", 0xE870}};
  const auto found = kIcons.find(type);
  return found == kIcons.end() ? kBankIcon : found->second;
}

}  // namespace vandrelle
