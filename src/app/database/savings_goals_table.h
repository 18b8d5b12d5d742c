#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/database/row_operations.h"
#include "app/database/table.h"
#include "app/database/value.h"

namespace vandrelle {

class SavingsGoalsTable;

// One row of `savings_goals`: a savings goal.
struct DriftSavingsGoal {
  using TableType = SavingsGoalsTable;

  std::string id{};                          // goal identifier
  std::string name{};                        // display name
  double targetAmount{};                     // amount to reach
  double currentAmount{};                    // amount saved
  std::optional<std::string> targetDate{};   // target date-time text
  std::string currency{};                    // currency code
  std::int64_t colorValue{};                 // display colour as ARGB (default FF8B5A2B)
  std::int64_t iconCodePoint{};              // code point of the icon in the icon font (default E559)
};

// The insert/update record of `savings_goals`: only present fields are written.
struct SavingsGoalsCompanion {
  using TableType = SavingsGoalsTable;

  Value<std::string> id{};
  Value<std::string> name{};
  Value<double> targetAmount{};
  Value<double> currentAmount{};
  Value<std::string> targetDate{};
  Value<std::string> currency{};
  Value<std::int64_t> colorValue{};
  Value<std::int64_t> iconCodePoint{};
};

extern template class Table<DriftSavingsGoal, SavingsGoalsCompanion>;

// The `savings_goals` table; one per process.
class SavingsGoalsTable : public Table<DriftSavingsGoal, SavingsGoalsCompanion> {
 public:
  static const SavingsGoalsTable& instance();

 private:
  SavingsGoalsTable();
};

}  // namespace vandrelle
