/*
 * Builds the strings and icon code that an account tile shows: its subtitle, its one accessible
 * name, its balance text, whether the balance counts as a gain, and the type's icon.
 * accountTileName reuses accountBalanceText and keeps only non-empty parts. accountSubtitle, by
 * contrast, joins all three of its parts whether or not they are empty.
 */
#include "app/screens/net_worth/account_tile_texts.h"

#include "app/services/market/exchange_rate_service.h"
#include "platform/format/first_letter.h"
#include "platform/format/fixed_decimals.h"

#include <vector>

namespace vandrelle::net_worth {
namespace {

constexpr char kSeparator[] = " \u2022 ";

// Empty parts are skipped, so no separator is doubled or left at an end: {"", "Broker", "EUR"}
// with " • " gives "Broker • EUR".
std::string joinedTileParts(const std::vector<std::string>& parts, const char* separator) {
  std::string joined;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!joined.empty()) joined += separator;
    joined += part;
  }
  return joined;
}

}  // namespace

std::string accountSubtitle(const Account& account) {
  return account.institution() + kSeparator + upperCaseFirst(account.type()) + kSeparator + account.currency();
}

std::string accountTileName(const Account& account) {
  const std::string subtitle =
      joinedTileParts({account.institution(), upperCaseFirst(account.type()), account.currency()}, kSeparator);
  // The subtitle here comes from joinedTileParts rather than accountSubtitle, so a missing
  // institution drops its separator instead of leaving a leading " • " in the accessible name.
  return joinedTileParts({account.name(), subtitle, net_worth::accountBalanceText(account)}, ", ");
}

std::string accountBalanceText(const Account& account) {
  return ExchangeRateService::symbolFor(account.currency()) + formatFixed(account.balance(), 2);
}

bool showsAsGain(const Account& account) { return account.balance() >= 0; }

std::uint32_t accountTypeIcon(const std::string& type) {
  if (type == "checking") return 0xE850;        // account_balance_wallet
  if (type == "savings") return 0xE2EB;         // savings
  if (type == "equity") return 0xF030;          // maps_home_work
  if (type == "line_of_credit") return 0xE870;  // credit_card
  return 0xE8E5;                                // trending_up
}

}  // namespace vandrelle::net_worth
