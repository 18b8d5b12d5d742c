#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/database/row_operations.h"
#include "app/database/table.h"
#include "app/database/value.h"

namespace vandrelle {

class AccountsTable;

// One row of `accounts`: a ledger account; its balance is derived from its transactions or holdings.
struct DriftAccount {
  using TableType = AccountsTable;

  std::string id{};                           // account identifier
  std::string name{};                         // display name
  std::string type{};                         // account type key
  double balance{};                           // current balance in `currency`
  std::string currency{};                     // currency code
  std::optional<std::string> institution{};   // institution name, empty when none
  std::optional<std::string> lastSynced{};    // date-time text of the last synchronisation
  std::string assetClass{};                   // asset-class key
  std::string region{};                       // region key
  std::string countryCode{};                  // country code, empty when none
  double targetAllocationPct{};               // target allocation in percent
};

// The insert/update record of `accounts`: only present fields are written.
struct AccountsCompanion {
  using TableType = AccountsTable;

  Value<std::string> id{};
  Value<std::string> name{};
  Value<std::string> type{};
  Value<double> balance{};
  Value<std::string> currency{};
  Value<std::string> institution{};
  Value<std::string> lastSynced{};
  Value<std::string> assetClass{};
  Value<std::string> region{};
  Value<std::string> countryCode{};
  Value<double> targetAllocationPct{};
};

extern template class Table<DriftAccount, AccountsCompanion>;

// The `accounts` table; one per process.
class AccountsTable : public Table<DriftAccount, AccountsCompanion> {
 public:
  static const AccountsTable& instance();

 private:
  AccountsTable();
};

}  // namespace vandrelle
