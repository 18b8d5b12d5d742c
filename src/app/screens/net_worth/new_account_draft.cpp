/*
 * Turns the add-account sheet's draft into an Account record. One static type table serves both as
 * the sheet's menu entries and as the source of each type's asset class, which accountToCreate
 * looks up through assetClassForType.
 */
#include "app/screens/net_worth/new_account_draft.h"

namespace vandrelle::net_worth {

// The function-local static is built on the first call and the same vector is returned by
// reference every time, so callers may keep the reference.
const std::vector<AccountTypeChoice>& accountTypeChoices() {
  static const std::vector<AccountTypeChoice> choices = {
      {"checking", "Checking (Bank Account)", "cash"},
      {"savings", "Savings (Bank Account)", "cash"},
      {"broker", "Broker (Stocks, Bonds, Cryptos)", "equity"},
      {"equity", "Equity (Real Estate, Private Equity)", "equity"},
      {"line_of_credit", "Line of Credit (Credit Card, Loan)", "debt"},
  };
  return choices;
}

// The match on the stored value is exact and case-sensitive; an unknown or empty type falls
// through to "cash" instead of failing.
std::string assetClassForType(const std::string& type) {
  for (const auto& choice : accountTypeChoices())
    if (type == choice.value) return choice.assetClass;
  return "cash";
}

std::optional<Account> accountToCreate(const NewAccountDraft& draft, const std::string& id) {
  // Only an empty name refuses the draft; type and currency are passed through unchecked.
  if (draft.name.empty()) return std::nullopt;
  return Account({.id = id,
                  .name = draft.name,
                  .type = draft.type,
                  .balance = 0,
                  .currency = draft.currency,
                  .institution = draft.institution,
                  .lastSynced = std::nullopt,
                  .assetClass = assetClassForType(draft.type),
                  .region = "global",
                  .countryCode = "",
                  .targetAllocationPct = 0});
}

}  // namespace vandrelle::net_worth
