#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/models/account.h"
#include "app/models/category.h"
#include "app/models/transaction.h"
#include "app/screen_context.h"
#include "app/screens/transactions/transaction_form.h"
#include "app/widgets/primary_button.h"
#include "platform/async/liveness.h"
#include "platform/ui/modal_host.h"

namespace vandrelle {

// The body of the "Edit Transaction" sheet: the shared form filled from the
// transaction (the amount with two decimals), "Save Changes" and "Delete
// Transaction".
//
// "Save Changes" (or Enter) validates as the add sheet does and rewrites the
// transaction with the form's values through updateTransaction; an amount
// text left as shown keeps the stored amount. The link to a debt stays only
// while the category is "Debt Repayment". Identity, reconciliation, tags,
// metadata, receipt and original description are kept. "Delete Transaction"
// asks "Delete Transaction?" / "This action cannot be undone." and on
// "Delete" removes the row from the account it had when the sheet opened.
// Each write is followed by invalidateAll and the closing; invalidateAll
// runs even when the sheet has been closed meanwhile. A failure leaves the
// sheet open, silent, and is logged once.
//
// Children named "edit_transaction", "save_button", "delete_button".
//
// Threads: main loop only.
class EditTransactionPanel : public Gtk::Box {
 public:
  EditTransactionPanel(const ScreenContext& context, Transaction transaction, std::vector<Account> offeredAccounts,
                       std::vector<Category> categories);

  void setRoute(ModalHost::RouteId route) { route_ = route; }
  TransactionForm& form() { return form_; }
  void submit();
  void askToDelete();

 private:
  std::optional<Transaction> transactionToSave() const;
  // invalidateAll, then the closing while the sheet is still there.
  void runWrite(Task<void> write, const char* failurePrefix);

  const ScreenContext& context_;
  Transaction original_;
  std::string shownAmount_;
  std::optional<ModalHost::RouteId> route_;
  bool busy_ = false;

  // Widgets
  TransactionForm form_;
  PrimaryButton save_;
  Gtk::Button delete_;

  Liveness liveness_;
};

// Opens the edit sheet for `transaction` over the page.
void showEditTransactionSheet(const ScreenContext& context, const std::vector<Account>& accounts,
                              const Transaction& transaction);

}  // namespace vandrelle
