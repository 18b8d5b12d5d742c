#pragma once

#include <string>
#include <vector>

#include "app/models/transaction.h"
#include "app/providers/providers.h"
#include "app/providers/transaction_windows.h"
#include "app/screens/accounts/account_list_section.h"
#include "app/widgets/virtual_list.h"
#include "platform/state/async_value.h"
#include "platform/state/scoped_connection.h"

namespace vandrelle {

class ScreenContext;

// The transactions of one checking or savings account on its page: the
// caption "Transactions", then one TransactionTile per transaction, newest
// first, with no note when there is none. A spinner while the list loads,
// the error's text when it fails. The rows are a VirtualList in the page's
// scroll: only those in view are built. The section holds the keys of the
// account's whole list (accountTransactionKeysProvider) and reads the rows
// it shows in windows (TransactionWindows), so an account of hundreds of
// thousands of transactions holds a few hundred rows; it asks for the keys
// once the newest rows (firstAccountTransactionsProvider) have come, and
// shows those until the keys are in place. Keys
// run again after a change of the rows read the windows in view again. The first
// twenty rows fade in one after the other (row_fade.h). A tap opens the
// edit sheet on the row's transaction.
//
// Children named "transactions_section", "section_caption",
// "section_spinner", "section_error", "transaction_rows" (the list), one
// "transaction_tile" per row built.
//
// Threads: main loop only.
class AccountTransactionsSection : public AccountListSection {
 public:
  static constexpr int kRowGap = 8;

  AccountTransactionsSection(const ScreenContext& context, const std::string& accountId);
  ~AccountTransactionsSection() override;

  VirtualList& rows() { return rows_; }
  const TransactionWindows& windows() const { return windows_; }

 private:
  // Signal handlers
  void firstRowsChanged();
  void keysChanged();
  void windowsChanged(bool resized);

  // Rebuild from state
  void show(bool newRows);
  void bindRow(Gtk::Widget& row, std::size_t index);
  const Transaction* transactionAt(std::size_t index);
  TransactionWindows::View inView() const;

  const ScreenContext& context_;
  const std::string accountId_;
  TransactionWindows windows_;
  ScopedConnection firstWatch_;
  ScopedConnection keysWatch_;

  // Widgets
  VirtualList rows_;
};

}  // namespace vandrelle
