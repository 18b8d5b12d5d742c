#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/database/row_operations.h"
#include "app/database/table.h"
#include "app/database/value.h"

namespace vandrelle {

class BudgetsTable;

// One row of `budgets`: a spending budget of one category.
struct DriftBudget {
  using TableType = BudgetsTable;

  std::string id{};                // budget identifier
  std::string category{};          // category name
  double monthlyLimit{};           // spending limit
  std::string currency{};          // currency code
  std::string periodType{};        // budget period name
  double rolloverAmount{};         // amount carried over
  std::string alertThresholds{};   // alert thresholds in percent, joined with ","
  bool isEnvelopeBudget{};         // envelope budget
};

// The insert/update record of `budgets`: only present fields are written.
struct BudgetsCompanion {
  using TableType = BudgetsTable;

  Value<std::string> id{};
  Value<std::string> category{};
  Value<double> monthlyLimit{};
  Value<std::string> currency{};
  Value<std::string> periodType{};
  Value<double> rolloverAmount{};
  Value<std::string> alertThresholds{};
  Value<bool> isEnvelopeBudget{};
};

extern template class Table<DriftBudget, BudgetsCompanion>;

// The `budgets` table; one per process.
class BudgetsTable : public Table<DriftBudget, BudgetsCompanion> {
 public:
  static const BudgetsTable& instance();

 private:
  BudgetsTable();
};

}  // namespace vandrelle
