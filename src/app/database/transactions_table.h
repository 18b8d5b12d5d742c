#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/database/row_operations.h"
#include "app/database/table.h"
#include "app/database/value.h"

namespace vandrelle {

class TransactionsTable;

// One row of `transactions`: an income or expense transaction.
struct DriftTransaction {
  using TableType = TransactionsTable;

  std::string id{};                                   // transaction identifier
  std::string accountId{};                            // account
  double amount{};                                    // amount in `currency`; `isIncome` says which way it counts
  std::string date{};                                 // date-time text of the transaction
  std::string description{};                          // description
  std::string category{};                             // category name
  bool isIncome{};                                    // income rather than expense
  std::string currency{};                             // currency code
  std::optional<std::string> originalDescription{};   // further description text kept beside `description`
  bool isReconciled{};                                // reconciled
  std::optional<std::string> receiptPath{};           // path of a receipt file
  std::string tags{};                                 // tags joined with ",", empty when none
  std::optional<std::string> metadata{};              // JSON object text
  std::optional<std::string> linkedHoldingId{};       // holding whose timeline this transaction feeds
};

// The insert/update record of `transactions`: only present fields are written.
struct TransactionsCompanion {
  using TableType = TransactionsTable;

  Value<std::string> id{};
  Value<std::string> accountId{};
  Value<double> amount{};
  Value<std::string> date{};
  Value<std::string> description{};
  Value<std::string> category{};
  Value<bool> isIncome{};
  Value<std::string> currency{};
  Value<std::string> originalDescription{};
  Value<bool> isReconciled{};
  Value<std::string> receiptPath{};
  Value<std::string> tags{};
  Value<std::string> metadata{};
  Value<std::string> linkedHoldingId{};
};

extern template class Table<DriftTransaction, TransactionsCompanion>;

// The `transactions` table; one per process.
class TransactionsTable : public Table<DriftTransaction, TransactionsCompanion> {
 public:
  static const TransactionsTable& instance();

 private:
  TransactionsTable();
};

}  // namespace vandrelle
