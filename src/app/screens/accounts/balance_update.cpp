#include "app/screens/accounts/balance_update.h"

#include "platform/format/fixed_decimals.h"
#include "platform/format/number_reading.h"

namespace vandrelle::account_detail {

std::string balanceFieldText(const Account& account) { return formatFixed(account.balance(), 2); }

std::string balanceFieldPrefix(const Account& account) { return account.currency() + " "; }

std::optional<Account> accountWithBalance(const Account& account, std::string_view text) {
  const auto balance = readNumber(text);
  if (!balance) return std::nullopt;
  return Account({.id = account.id(),
                  .name = account.name(),
                  .type = account.type(),
                  .balance = *balance,
                  .currency = account.currency(),
                  .institution = account.institution(),
                  .lastSynced = account.lastSynced(),
                  .assetClass = account.assetClass(),
                  .region = account.region(),
                  .countryCode = account.countryCode(),
                  .targetAllocationPct = account.targetAllocationPct()});
}

}  // namespace vandrelle::account_detail
