/*
 * Turns an account's balance into the update-balance field's text and prefix, and typed text back
 * into the account with that balance.
 */
#include "app/screens/accounts/balance_update.h"

#include "platform/format/fixed_decimals.h"
#include "platform/format/number_reading.h"

namespace vandrelle::account_detail {

std::string balanceFieldText(const Account& account) { return formatFixed(account.balance(), 2); }

std::string balanceFieldPrefix(const Account& account) { return account.currency() + " "; }

std::optional<Account> accountWithBalance(const Account& account, std::string_view text) {
  const auto balance = readNumber(text);
  if (!balance) return std::nullopt;
  // Only the balance changes; every other field is copied from the account into the new Account.
  Account::Fields fields = account.fields();
  fields.balance = *balance;
  return Account(std::move(fields));
}

}  // namespace vandrelle::account_detail
