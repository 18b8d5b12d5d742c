/*
 * Declares the recurring_transactions table for the generic Table template. Each entry gives a
 * column's SQL name, its row and companion members, an optional default and an optional extra SQL
 * clause, in the order that becomes column order. instance() builds the one table object lazily,
 * and the row operations and the schema code use it.
 */
#include "app/database/recurring_transactions_table.h"

#include "app/database/table_impl.h"

namespace vandrelle {

// Instantiates the Table members here once; the header's extern template keeps other files from
// instantiating them again.
template class Table<DriftRecurringTransaction, RecurringTransactionsCompanion>;

RecurringTransactionsTable::RecurringTransactionsTable()
    : Table("recurring_transactions", "DriftRecurringTransaction", "RecurringTransactionsCompanion",
            {
                {"id", &DriftRecurringTransaction::id, &RecurringTransactionsCompanion::id},
                {"account_id", &DriftRecurringTransaction::accountId, &RecurringTransactionsCompanion::accountId, std::nullopt, "REFERENCES accounts (id) ON DELETE CASCADE"},
                {"amount", &DriftRecurringTransaction::amount, &RecurringTransactionsCompanion::amount},
                {"description", &DriftRecurringTransaction::description, &RecurringTransactionsCompanion::description},
                {"category", &DriftRecurringTransaction::category, &RecurringTransactionsCompanion::category, "Others"},
                {"is_income", &DriftRecurringTransaction::isIncome, &RecurringTransactionsCompanion::isIncome, false},
                {"currency", &DriftRecurringTransaction::currency, &RecurringTransactionsCompanion::currency, "EUR"},
                {"frequency", &DriftRecurringTransaction::frequency, &RecurringTransactionsCompanion::frequency, "monthly"},
                {"next_date", &DriftRecurringTransaction::nextDate, &RecurringTransactionsCompanion::nextDate},
                {"is_active", &DriftRecurringTransaction::isActive, &RecurringTransactionsCompanion::isActive, true},
                {"linked_holding_id", &DriftRecurringTransaction::linkedHoldingId, &RecurringTransactionsCompanion::linkedHoldingId, std::nullopt, "REFERENCES investment_holdings (id) ON DELETE SET NULL"},
            }) {}

// A function-local static: built on the first call, with initialization that C++ makes
// thread-safe, and kept for the life of the process.
const RecurringTransactionsTable& RecurringTransactionsTable::instance() {
  static const RecurringTransactionsTable table;
  return table;
}

}  // namespace vandrelle
