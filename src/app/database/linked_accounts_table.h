#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/database/row_operations.h"
#include "app/database/table.h"

namespace vandrelle {

class LinkedAccountsTable;

// One row of `linked_accounts`: a link to an account at a bank-data provider; it only travels with the full-state document.
struct DriftLinkedAccount {
  using TableType = LinkedAccountsTable;

  std::string id{};                               // link identifier
  std::string provider{};                         // provider name
  std::string providerConnectionId{};             // the provider's connection identifier
  std::string providerAccountId{};                // the provider's account identifier
  std::string localAccountId{};                   // linked local account
  std::string institutionName{};                  // institution name
  std::optional<std::string> institutionLogo{};   // institution logo text, empty when none
  std::optional<std::string> lastSynced{};        // date-time text of the last synchronisation
  std::string status{};                           // link status
};

extern template class Table<DriftLinkedAccount, NoCompanion>;

// The `linked_accounts` table; one per process.
class LinkedAccountsTable : public Table<DriftLinkedAccount, NoCompanion> {
 public:
  static const LinkedAccountsTable& instance();

 private:
  LinkedAccountsTable();
};

}  // namespace vandrelle
