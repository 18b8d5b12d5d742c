#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/models/transaction.h"
#include "app/providers/first_rows_then_all.h"
#include "app/providers/providers.h"
#include "app/screens/accounts/account_list_section.h"
#include "app/widgets/virtual_list.h"
#include "platform/state/async_value.h"
#include "platform/state/scoped_connection.h"

namespace vandrelle {

class ScreenContext;

// The transactions of one checking or savings account on its page: the
// caption "Transactions", then one TransactionTile per transaction, newest
// first (accountTransactionsProvider of the account, followed while the
// section lives; its newest rows first while the whole list loads), with no
// note when there is none. A spinner while the list
// loads, the error's text when it fails. The rows are a VirtualList in the
// page's scroll: only those in view are built, so an account of thousands of
// transactions opens as fast as one of a few; they show the provider's own
// list, borrowed while the section follows it, not a copy. The first twenty
// rows fade in one after the other (row_fade.h). A tap opens the edit sheet
// on the row's transaction.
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

 private:
  // Rebuild from state
  void show(const AsyncValue<std::vector<Transaction>>& transactions);
  void bindRow(Gtk::Widget& row, std::size_t index);

  const ScreenContext& context_;
  const std::vector<Transaction>* transactions_ = nullptr;  // the provider's value; not owned
  std::unique_ptr<FirstRowsThenAll<AccountTransactionsMember>> transactionsFollow_;

  // Widgets
  VirtualList rows_;
};

}  // namespace vandrelle
