#pragma once

#include <string>
#include <vector>

#include "app/models/transaction.h"
#include "app/providers/keyed_transaction_list.h"
#include "app/providers/providers.h"
#include "app/screens/accounts/account_list_section.h"
#include "app/widgets/virtual_list.h"

namespace vandrelle {

class ScreenContext;

// The transactions of one checking or savings account on its page: the
// caption "Transactions", then one TransactionTile per transaction, newest
// first, with no note when there is none. A spinner while the list loads,
// the error's text when it fails. The rows are a VirtualList in the page's
// scroll: only those in view are built. The section shows the account's
// newest rows (firstAccountTransactionsProvider), then holds the keys of its
// whole list (accountTransactionKeysProvider) and reads the rows it shows
// in windows (KeyedTransactionList), so an account of hundreds of thousands
// of transactions holds a few hundred rows. The first twenty rows fade in
// one after the other (row_fade.h). A tap opens the edit sheet on the row's
// transaction.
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
  const TransactionWindows& windows() const { return list_->windows(); }

 private:
  using Listed = KeyedTransactionList<decltype(firstAccountTransactionsProvider(std::string())),
                                      decltype(accountTransactionKeysProvider(std::string()))>;

  // Rebuild from state
  void show(bool newRows);
  void bindRow(Gtk::Widget& row, std::size_t index);

  const ScreenContext& context_;
  std::unique_ptr<Listed> list_;

  // Widgets
  VirtualList rows_;
};

}  // namespace vandrelle
