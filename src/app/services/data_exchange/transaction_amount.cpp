/*
 * Picks a row's amount and direction from the credit, debit and amount cells, in that order,
 * taking the first that parses to a value other than 0 and returning its absolute value.
 */
#include "app/services/data_exchange/transaction_amount.h"

#include <cmath>

#include "app/services/data_exchange/csv_header_helpers.h"
#include "app/services/data_exchange/flexible_number.h"
#include "app/services/data_exchange/transaction_direction.h"

namespace vandrelle {

std::optional<TransactionAmount> transactionAmountOf(CsvRecord row, const TransactionColumns& columns) {
  const double credit = parseFlexibleNumber(readCell(row, columns.credit));
  // A credit cell of -25 still gives 25 as income.
  if (credit != 0) return TransactionAmount{std::fabs(credit), true};
  const double debit = parseFlexibleNumber(readCell(row, columns.debit));
  if (debit != 0) return TransactionAmount{std::fabs(debit), false};
  const double amount = parseFlexibleNumber(readCell(row, columns.amount));
  if (amount == 0) return std::nullopt;
  // Only here does the sign matter: the type cell and the signed amount decide the direction.
  return TransactionAmount{std::fabs(amount), isIncomeByTypeCell(readCell(row, columns.type), amount)};
}

}  // namespace vandrelle
