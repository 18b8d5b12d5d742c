#pragma once

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "app/models/transaction.h"
#include "app/screens/budgeting/transaction_list_rows.h"
#include "app/widgets/async_section.h"
#include "app/widgets/virtual_list.h"
#include "platform/state/async_value.h"

namespace vandrelle {

// The list of the transactions tab: a centred spinner while its rows load,
// "Error: " and the error centred when they failed, "No transactions found"
// when there are none; else every transaction under its month header
// ("March 2026" and a rule), each a TransactionTile under the pointing hand
// that hands its transaction to `onOpen`. The rows are rows of a
// VirtualList, so only those in the page's view are built; 80 pixels stay
// free below the last.
//
// The transactions are borrowed from the provider value given last, which
// must stay as it is until the next `set`; or, for a list held as keys
// (`setKeyed`), read one by one through the function given, which answers
// null for a row not read yet: its tile is blank until `rebindRows`.
//
// Named "transaction_list_section"; children "transactions_empty",
// "transaction_list" (rows "month_header" and "transaction_tile").
// Threads: main loop only.
class TransactionListSection : public AsyncSectionFrame {
 public:
  static constexpr int kSpaceBelow = 80;

  explicit TransactionListSection(std::function<void(const Transaction&)> onOpen);

  void set(const AsyncValue<std::vector<Transaction>>& value);
  // A list of `months.size()` rows in that order, row `index` in month
  // `months[index]` (borrowed like the rows) and read through `rowAt`.
  void setKeyed(const std::vector<std::int32_t>& months, std::function<const Transaction*(std::size_t)> rowAt);
  // The transactions among the rows built now, as the index of the first in
  // the list and one past the last.
  std::pair<std::size_t, std::size_t> transactionsBuilt() const;
  // Rows that came late show in the tiles built.
  void rebindRows() { list_.rebindBuilt(); }

  VirtualList& list() { return list_; }
  const std::vector<TransactionListRow>& rows() const { return rows_; }
  // The transaction of a transaction row; a blank one while it is read.
  const Transaction& transactionAt(std::size_t row);

 private:
  void showRows(std::size_t count);

  std::function<void(const Transaction&)> onOpen_;
  const std::vector<Transaction>* transactions_ = nullptr;  // not owned
  std::function<const Transaction*(std::size_t)> rowAt_;    // for a keyed list
  std::vector<TransactionListRow> rows_;

  // Widgets
  Gtk::Box content_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Label empty_;
  VirtualList list_;
};

}  // namespace vandrelle
