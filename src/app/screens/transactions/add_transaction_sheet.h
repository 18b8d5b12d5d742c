#pragma once

#include <gtkmm/box.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/models/account.h"
#include "app/models/category.h"
#include "app/models/transaction.h"
#include "app/screen_context.h"
#include "app/screens/transactions/transaction_form.h"
#include "app/widgets/labeled_drop_down.h"
#include "app/widgets/primary_button.h"
#include "platform/async/liveness.h"
#include "platform/async/task.h"
#include "platform/ui/modal_host.h"

namespace vandrelle {

// The body of the "Add Transaction" sheet: the shared form, the "Receiving
// Account" field while the category is "Transfers" and the kind expense, and
// "Add".
//
// "Add" (or Enter) saves when the description is not empty (spaces count),
// the amount reads as a number (readNumber: "-5" is kept, "12,50" refused)
// and an account is chosen; a transfer also needs a receiving account other
// than the source. The write is one database transaction: the expense alone;
// for a transfer to a bank account both legs through insertTransactions, to
// a brokerage account insertBrokerageTransfer. A failed write leaves the
// sheet open without a message and writes nothing. After the write the
// account and category are remembered ("last_transaction_account_id",
// "last_transaction_category_expense" / "_income"), invalidateAll runs and
// the sheet closes; those steps run even when the sheet has been closed
// meanwhile, touching none of its widgets. A failure is logged once.
//
// Children named "add_transaction", "receiving_account", "add_button".
//
// Threads: main loop only.
class AddTransactionPanel : public Gtk::Box {
 public:
  struct Setup {
    std::vector<Account> offeredAccounts;
    std::vector<Account> allAccounts;
    std::vector<Category> categories;
    TransactionDraft draft;
  };

  AddTransactionPanel(const ScreenContext& context, Setup setup);

  // The route this panel's sheet was pushed as, which a save closes.
  void setRoute(ModalHost::RouteId route) { route_ = route; }
  TransactionForm& form() { return form_; }
  const std::optional<std::string>& receivingAccountId() const { return receivingId_; }
  void submit();

 private:
  void showReceiving();
  // The receiver of a transfer, none while it equals the source.
  std::optional<std::string> chosenReceiver() const;
  bool isTransfer() const;
  std::optional<Transaction> transactionToSave() const;
  Task<void> write(const Transaction& expense) const;

  const ScreenContext& context_;
  std::vector<Account> allAccounts_;
  std::vector<Account> receivingShown_;
  std::optional<std::string> receivingId_;
  std::optional<ModalHost::RouteId> route_;
  bool saving_ = false;

  // Widgets
  TransactionForm form_;
  LabeledDropDown receiving_;
  PrimaryButton add_;

  Liveness liveness_;
};

// Opens the add sheet over the page, unless `accounts` holds no account a
// transaction may be booked on: then the snack bar "Please add a checking or
// savings account first." (4 s) and no sheet. Preselects
// `defaultAccountId` when offered, else the account used last, else the
// first offered one; the stored expense category when still listed, else
// the first expense category ("Uncategorized" when none is offered).
void showAddTransactionSheet(const ScreenContext& context, const std::vector<Account>& accounts,
                             const std::optional<std::string>& defaultAccountId = std::nullopt);

}  // namespace vandrelle
