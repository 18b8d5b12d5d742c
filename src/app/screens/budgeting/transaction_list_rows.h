#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/models/transaction.h"
#include "app/services/ledger/calendar_month.h"

namespace vandrelle {

// One row of the transactions tab's list: a month header, or a transaction
// by its position in the list it was made from.
struct TransactionListRow {
  std::optional<CalendarMonth> header;
  std::size_t transaction = 0;

  bool operator==(const TransactionListRow&) const = default;
};

// The rows of a list of transactions: grouped by the local calendar day of
// their date, days newest first, the transactions of a day in the order
// given; a month header before the first day and before every day whose
// month or year differs from the day before it.
std::vector<TransactionListRow> transactionListRows(const std::vector<Transaction>& transactions);

// The rows of a list already in that order (newest first), whose row
// `index` falls in `months[index]` (year * 12 + month - 1): a month header
// before the first row and before every row whose month differs from the
// row before it.
std::vector<TransactionListRow> transactionListRows(const std::vector<std::int32_t>& months);

// "March 2026".
std::string monthHeaderText(const CalendarMonth& month);

}  // namespace vandrelle
