/*
 * Turns transactions into list rows, newest day first, with a month header before the first
 * transaction of each month. The first overload sorts indexes into the transactions. The second
 * takes month numbers already in display order. Transaction rows refer to the input by index.
 */
#include "app/screens/budgeting/transaction_list_rows.h"

#include <algorithm>
#include <chrono>
#include <numeric>

#include "platform/format/date_text.h"

namespace vandrelle {
namespace {

std::chrono::local_days dayOf(const Transaction& transaction) {
  return std::chrono::floor<std::chrono::days>(transaction.date());
}

}  // namespace

std::vector<TransactionListRow> transactionListRows(const std::vector<Transaction>& transactions) {
  std::vector<std::size_t> order(transactions.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // The sort is by day only and stable, so transactions on the same day keep their input order.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return dayOf(transactions[a]) > dayOf(transactions[b]);
  });

  std::vector<TransactionListRow> rows;
  // The reserve allows for roughly one header per eight transactions.
  rows.reserve(transactions.size() + transactions.size() / 8 + 1);
  std::optional<CalendarMonth> shownMonth;
  for (std::size_t index : order) {
    const auto month = CalendarMonth::of(transactions[index].date());
    // shownMonth starts empty, so the first transaction always gets a header.
    if (month != shownMonth) {
      rows.push_back({.header = month});
      shownMonth = month;
    }
    rows.push_back({.transaction = index});
  }
  return rows;
}

std::vector<TransactionListRow> transactionListRows(const std::vector<std::int32_t>& months) {
  std::vector<TransactionListRow> rows;
  rows.reserve(months.size() + months.size() / 8 + 1);
  for (std::size_t index = 0; index < months.size(); ++index) {
    // A header is added only where consecutive values differ, so the months must arrive grouped.
    if (index == 0 || months[index] != months[index - 1])
      rows.push_back({.header = CalendarMonth(months[index] / 12, static_cast<unsigned>(months[index] % 12) + 1)});
    rows.push_back({.transaction = index});
  }
  return rows;
}

// The header text is the month's first day formatted with the "yMMMM" skeleton.
std::string monthHeaderText(const CalendarMonth& month) { return formatDateSkeleton(month.firstDay(), "yMMMM"); }

}  // namespace vandrelle
