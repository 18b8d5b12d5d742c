/*
 * Instantiates the table machinery for transaction rows and declares the `transactions` table's
 * fourteen columns in order, each binding a DriftTransaction field to its TransactionsCompanion
 * field.
 */
#include "app/database/transactions_table.h"

#include "app/database/table_impl.h"

namespace vandrelle {

// Explicit instantiation matching the header's extern template, so the member definitions are
// compiled here.
template class Table<DriftTransaction, TransactionsCompanion>;

// Entry order fixes each field's index and bit; a fourth value such as "Others", false, "EUR" or
// "" is the column's default, and a fifth is its reference clause.
TransactionsTable::TransactionsTable()
    : Table("transactions", "DriftTransaction", "TransactionsCompanion",
            {
                {"id", &DriftTransaction::id, &TransactionsCompanion::id},
                {"account_id", &DriftTransaction::accountId, &TransactionsCompanion::accountId, std::nullopt, "REFERENCES accounts (id) ON DELETE CASCADE"},
                {"amount", &DriftTransaction::amount, &TransactionsCompanion::amount},
                {"date", &DriftTransaction::date, &TransactionsCompanion::date},
                {"description", &DriftTransaction::description, &TransactionsCompanion::description},
                {"category", &DriftTransaction::category, &TransactionsCompanion::category, "Others"},
                {"is_income", &DriftTransaction::isIncome, &TransactionsCompanion::isIncome, false},
                {"currency", &DriftTransaction::currency, &TransactionsCompanion::currency, "EUR"},
                {"original_description", &DriftTransaction::originalDescription, &TransactionsCompanion::originalDescription},
                {"is_reconciled", &DriftTransaction::isReconciled, &TransactionsCompanion::isReconciled, false},
                {"receipt_path", &DriftTransaction::receiptPath, &TransactionsCompanion::receiptPath},
                {"tags", &DriftTransaction::tags, &TransactionsCompanion::tags, ""},
                {"metadata", &DriftTransaction::metadata, &TransactionsCompanion::metadata},
                {"linked_holding_id", &DriftTransaction::linkedHoldingId, &TransactionsCompanion::linkedHoldingId, std::nullopt, "REFERENCES investment_holdings (id) ON DELETE SET NULL"},
            }) {}

// Function-local static: built once, on first call, with thread-safe initialization.
const TransactionsTable& TransactionsTable::instance() {
  static const TransactionsTable table;
  return table;
}

}  // namespace vandrelle
