/*
 * Declares the budgets columns with their defaults and instantiates the Table template for this
 * pair, matching the header's extern declaration.
 */
#include "app/database/budgets_table.h"

#include "app/database/table_impl.h"

namespace vandrelle {

template class Table<DriftBudget, BudgetsCompanion>;

// alert_thresholds defaults to one comma-separated text, "75,90,100", and is_envelope_budget
// defaults to false.
BudgetsTable::BudgetsTable()
    : Table("budgets", "DriftBudget", "BudgetsCompanion",
            {
                {"id", &DriftBudget::id, &BudgetsCompanion::id},
                {"category", &DriftBudget::category, &BudgetsCompanion::category},
                {"monthly_limit", &DriftBudget::monthlyLimit, &BudgetsCompanion::monthlyLimit, 0.0},
                {"currency", &DriftBudget::currency, &BudgetsCompanion::currency, "EUR"},
                {"period_type", &DriftBudget::periodType, &BudgetsCompanion::periodType, "monthly"},
                {"rollover_amount", &DriftBudget::rolloverAmount, &BudgetsCompanion::rolloverAmount, 0.0},
                {"alert_thresholds", &DriftBudget::alertThresholds, &BudgetsCompanion::alertThresholds, "75,90,100"},
                {"is_envelope_budget", &DriftBudget::isEnvelopeBudget, &BudgetsCompanion::isEnvelopeBudget, false},
            }) {}

// Function-local static, built once on the first call.
const BudgetsTable& BudgetsTable::instance() {
  static const BudgetsTable table;
  return table;
}

}  // namespace vandrelle
