#pragma once

#include <optional>

#include "app/services/data_exchange/transaction_columns.h"
#include "platform/csv/csv_table.h"

namespace vandrelle {

// The amount of a transactions row, never negative, and its direction: a
// credit cell that is not 0 is income, else a debit cell that is not 0 an
// expense, else the amount cell, its direction from the type cell and its
// sign (transaction_direction.h). Nothing when every amount cell reads as 0.
//
// Threads: any.
struct TransactionAmount {
  double amount = 0;
  bool isIncome = false;
};
std::optional<TransactionAmount> transactionAmountOf(CsvRecord row, const TransactionColumns& columns);

}  // namespace vandrelle
