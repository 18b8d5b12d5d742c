#pragma once

#include <string>

#include "app/models/account.h"

namespace vandrelle::account_detail {

// The balance on the account card: the symbol of the account's currency in
// the currency table (the US dollar's for a code it lacks) and the balance
// with two decimals, no grouping: "€1234.50".
std::string cardBalanceText(const Account& account);

// The stored type with its first character in upper case and " Account":
// "Checking Account", "Line_of_credit Account".
std::string cardTypeText(const Account& account);

}  // namespace vandrelle::account_detail
