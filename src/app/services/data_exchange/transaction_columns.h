#pragma once

#include <span>
#include <string>

#include "app/services/data_exchange/column_finder.h"

namespace vandrelle {

// The columns of a transactions file; -1 where the file has none (readCell
// then gives the empty text).
struct TransactionColumns {
  int date = -1;
  int description = -1;
  int amount = -1;
  int debit = -1;
  int credit = -1;
  int currency = -1;
  int account = -1;
  int accountType = -1;
  int type = -1;  // income or expense
  int category = -1;
  int linkedHoldingId = -1;
  int linkedHoldingSymbol = -1;
  int linkedHoldingName = -1;
  int linkedHoldingAccount = -1;

  bool operator==(const TransactionColumns&) const = default;
};

// The columns named by a header row of normalised headers (findColumns,
// column_finder.h, over the transaction roles). Without a matching header the
// date is column 0, the description column 1, and the amount column 2 unless
// the file has a debit or a credit column.
//
// Threads: any.
TransactionColumns findTransactionColumns(std::span<const std::string> headers);

// The roles and their aliases, in the order of the members of TransactionColumns.
std::span<const ColumnRole> transactionColumnRoles();

}  // namespace vandrelle
