/*
 * Formats the card's two texts from the account: the balance through the currency table, and the
 * type through upperCaseFirst.
 */
#include "app/screens/accounts/account_card_texts.h"

#include "app/models/currency.h"
#include "platform/format/first_letter.h"
#include "platform/format/fixed_decimals.h"

namespace vandrelle::account_detail {

std::string cardBalanceText(const Account& account) {
  return Currency::getByCode(account.currency()).symbol() + formatFixed(account.balance(), 2);
}

std::string cardTypeText(const Account& account) { return upperCaseFirst(account.type()) + " Account"; }

}  // namespace vandrelle::account_detail
