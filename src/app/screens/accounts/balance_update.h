#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/models/account.h"

namespace vandrelle::account_detail {

// What the update-balance sheet opens with: the balance with two decimals.
std::string balanceFieldText(const Account& account);
// The field's prefix: the account's currency code and a space ("EUR ").
std::string balanceFieldPrefix(const Account& account);

// The account with its balance replaced by the typed number and every other
// field, `lastSynced` included, as it was; none when the text is not one
// number (readNumber: white space around it allowed, "." the only decimal
// separator, nothing that is not finite).
std::optional<Account> accountWithBalance(const Account& account, std::string_view text);

}  // namespace vandrelle::account_detail
