#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/models/account.h"

namespace vandrelle::net_worth {

// One entry of the sheet's "Type" menu: the stored type, its menu text and
// the asset class a new account of that type is written with.
struct AccountTypeChoice {
  const char* value;
  const char* menuText;
  const char* assetClass;
};

// The five types in menu order: "checking", "savings", "broker", "equity",
// "line_of_credit".
const std::vector<AccountTypeChoice>& accountTypeChoices();

// "equity" for "broker" and "equity", "debt" for "line_of_credit", else
// "cash".
std::string assetClassForType(const std::string& type);

// What the add-account sheet holds while it is open.
struct NewAccountDraft {
  std::string name;
  std::string institution;
  std::string type = "checking";
  std::string currency = "EUR";
};

// The account a "Create" writes under `id`: none while the name is empty.
// The name and institution are taken as typed (a name of spaces counts);
// balance 0, no last sync, region "global", no country, target 0.
std::optional<Account> accountToCreate(const NewAccountDraft& draft, const std::string& id);

}  // namespace vandrelle::net_worth
