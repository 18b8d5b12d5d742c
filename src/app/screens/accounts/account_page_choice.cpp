/*
 * Maps an account's type to the group its page lists, and picks what the account page shows from
 * the selected id and the accounts list.
 */
#include "app/screens/accounts/account_page_choice.h"

#include <algorithm>

#include "platform/text/lower_case.h"

namespace vandrelle::account_detail {

AccountGroup accountGroupOf(std::string_view type) {
  // The comparison ignores case, e.g. "Savings" and "SAVINGS" both give cash; an empty or unknown
  // type gives bareBalance.
  const std::string lower = toLowerCase(type);
  if (lower == "checking" || lower == "savings") return AccountGroup::cash;
  if (lower == "broker" || lower == "equity") return AccountGroup::holdings;
  if (lower == "line_of_credit") return AccountGroup::liabilities;
  return AccountGroup::bareBalance;
}

AccountPageChoice chooseAccountPage(const std::optional<std::string>& selectedId,
                                    const AsyncValue<std::vector<Account>>& accounts) {
  using Face = AccountPageChoice::Face;
  if (!selectedId) return {.face = Face::noAccount};
  // The error is checked before the value, so a list with an error shows the error even while it
  // still holds a value.
  if (accounts.hasError()) return {.face = Face::error, .error = accounts.error()};
  if (!accounts.hasValue()) return {.face = Face::loading};
  const auto& list = accounts.value();
  if (list.empty()) return {.face = Face::noAccount};
  const auto selected =
      std::find_if(list.begin(), list.end(), [&](const Account& account) { return account.id() == *selectedId; });
  // An id missing from a non-empty list falls back to the first account rather than to the
  // noAccount face.
  return {.face = Face::account, .account = selected == list.end() ? list.front() : *selected};
}

}  // namespace vandrelle::account_detail
