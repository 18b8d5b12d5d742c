#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/database/row_operations.h"
#include "app/database/table.h"
#include "app/database/value.h"

namespace vandrelle {

class AccountSnapshotsTable;

// One row of `account_snapshots`: an account's balance at one month.
struct DriftAccountSnapshot {
  using TableType = AccountSnapshotsTable;

  std::string id{};          // snapshot identifier
  std::string accountId{};   // account
  std::string month{};       // month "yyyy-MM"
  double balance{};          // balance at the month in `currency`
  std::string currency{};    // currency code
  std::string source{};      // "manual" or "auto"
};

// The insert/update record of `account_snapshots`: only present fields are written.
struct AccountSnapshotsCompanion {
  using TableType = AccountSnapshotsTable;

  Value<std::string> id{};
  Value<std::string> accountId{};
  Value<std::string> month{};
  Value<double> balance{};
  Value<std::string> currency{};
  Value<std::string> source{};
};

extern template class Table<DriftAccountSnapshot, AccountSnapshotsCompanion>;

// The `account_snapshots` table; one per process.
class AccountSnapshotsTable : public Table<DriftAccountSnapshot, AccountSnapshotsCompanion> {
 public:
  static const AccountSnapshotsTable& instance();

 private:
  AccountSnapshotsTable();
};

}  // namespace vandrelle
