#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/database/row_operations.h"
#include "app/database/table.h"
#include "app/database/value.h"

namespace vandrelle {

class RecurringTransactionsTable;

// One row of `recurring_transactions`: a recurring transaction series.
struct DriftRecurringTransaction {
  using TableType = RecurringTransactionsTable;

  std::string id{};                               // series identifier
  std::string accountId{};                        // account
  double amount{};                                // amount of each occurrence in `currency`
  std::string description{};                      // description
  std::string category{};                         // category name
  bool isIncome{};                                // income rather than expense
  std::string currency{};                         // currency code
  std::string frequency{};                        // "weekly", "monthly" or "yearly"
  std::string nextDate{};                         // date-time text of the next occurrence
  bool isActive{};                                // active
  std::optional<std::string> linkedHoldingId{};   // holding that the generated transactions feed
};

// The insert/update record of `recurring_transactions`: only present fields are written.
struct RecurringTransactionsCompanion {
  using TableType = RecurringTransactionsTable;

  Value<std::string> id{};
  Value<std::string> accountId{};
  Value<double> amount{};
  Value<std::string> description{};
  Value<std::string> category{};
  Value<bool> isIncome{};
  Value<std::string> currency{};
  Value<std::string> frequency{};
  Value<std::string> nextDate{};
  Value<bool> isActive{};
  Value<std::string> linkedHoldingId{};
};

extern template class Table<DriftRecurringTransaction, RecurringTransactionsCompanion>;

// The `recurring_transactions` table; one per process.
class RecurringTransactionsTable : public Table<DriftRecurringTransaction, RecurringTransactionsCompanion> {
 public:
  static const RecurringTransactionsTable& instance();

 private:
  RecurringTransactionsTable();
};

}  // namespace vandrelle
