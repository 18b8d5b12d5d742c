#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/models/account.h"
#include "platform/state/async_value.h"

namespace vandrelle::account_detail {

// What the account page lists below its card, by the account's type in
// lower case: "checking" and "savings" their transactions, "broker" and
// "equity" their holdings, "line_of_credit" its liabilities; any other type
// holds a bare balance that the user edits directly.
enum class AccountGroup { cash, holdings, liabilities, bareBalance };

AccountGroup accountGroupOf(std::string_view type);

// What the page shows for the selected id and the accounts list.
struct AccountPageChoice {
  enum class Face { noAccount, loading, error, account };

  Face face = Face::noAccount;
  std::optional<Account> account;  // with Face::account
  std::exception_ptr error;        // with Face::error
};

inline constexpr char kNoAccountText[] = "No account selected";

// No id selected: noAccount. Then a failed list: error; a list not loaded
// yet: loading. Otherwise the account with the selected id, else the first
// one (an id left behind by a deleted account); noAccount when the list is
// empty. A list that reloads keeps showing the account it has.
AccountPageChoice chooseAccountPage(const std::optional<std::string>& selectedId,
                                    const AsyncValue<std::vector<Account>>& accounts);

}  // namespace vandrelle::account_detail
