/*
 * Builds the edit sheet's body around the shared form, seeded from the stored transaction, and
 * turns its presses into one database write at a time. Save runs submit, then transactionToSave,
 * then runWrite; delete runs askToDelete, the confirmation dialog, then runWrite. busy_ is set by
 * runWrite and cleared only on failure, so presses during a write and after a success are ignored.
 * The route that a successful write closes is set by setRoute after construction; without it only
 * the invalidation runs.
 */
#include "app/screens/transactions/edit_transaction_sheet.h"

#include <gtkmm/label.h>

#include "app/providers/category_provider.h"
#include "app/providers/providers.h"
#include "app/screens/transactions/sheet_failure_log.h"
#include "app/screens/transactions/transaction_form_choices.h"
#include "app/screens/transactions/transaction_sheet_frame.h"
#include "app/services/ledger/database_service.h"
#include "app/utils/confirmation_dialog.h"
#include "app/widgets/material_icon.h"
#include "platform/format/fixed_decimals.h"
#include "platform/format/number_reading.h"

namespace vandrelle {
namespace {

namespace form = transaction_form;


// Copies only the fields the form edits; description and amount go to the form separately as text.
TransactionDraft draftOf(const Transaction& transaction) {
  return {.isIncome = transaction.isIncome(),
          .accountId = transaction.accountId(),
          .currency = transaction.currency(),
          .category = transaction.category(),
          .date = transaction.date(),
          .debtId = transaction.linkedHoldingId()};
}

// Builds the delete button's face, icon beside label, as managed widgets owned by the row, which
// the button owns once the row is added to it.
Gtk::Widget& deleteFace() {
  auto* row = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8));
  row->set_halign(Gtk::ALIGN_CENTER);
  auto* icon = Gtk::manage(new MaterialIcon(MaterialIcon::kDelete, 20));
  icon->get_style_context()->add_class("text-danger-icon");
  row->pack_start(*icon, Gtk::PACK_SHRINK);
  row->pack_start(*Gtk::manage(new Gtk::Label("Delete Transaction")), Gtk::PACK_SHRINK);
  return *row;
}

}  // namespace

// shownAmount_ is declared before form_, so it is initialised first and can seed the amount field;
// the member order must keep that.
EditTransactionPanel::EditTransactionPanel(const ScreenContext& context, Transaction transaction,
                                           std::vector<Account> offeredAccounts, std::vector<Category> categories)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12),
      context_(context),
      original_(std::move(transaction)),
      shownAmount_(formatFixed(original_.amount(), 2)),
      form_(context, {.offeredAccounts = std::move(offeredAccounts),
                      .categories = std::move(categories),
                      .draft = draftOf(original_),
                      .description = original_.description(),
                      .amountText = shownAmount_,
                      .onSubmit = [this] { submit(); },
                      .onChanged = {}}),
      save_([this] { submit(); }, "Save Changes") {
  set_name("edit_transaction");
  pack_start(form_, Gtk::PACK_SHRINK);
  save_.set_name("save_button");
  pack_start(save_, Gtk::PACK_SHRINK);
  delete_.set_name("delete_button");
  delete_.get_style_context()->add_class("text-danger-button");
  delete_.add(deleteFace());
  delete_.get_accessible()->set_name("Delete Transaction");
  delete_.signal_clicked().connect(sigc::mem_fun(*this, &EditTransactionPanel::askToDelete));
  pack_start(delete_, Gtk::PACK_SHRINK);
  show_all();
}

std::optional<Transaction> EditTransactionPanel::transactionToSave() const {
  const TransactionDraft& draft = form_.draft();
  const std::string description = form_.description();
  const std::string amountText = form_.amountText();
  const auto amount = readNumber(amountText);
  // Any missing piece leaves nothing to save; submit then marks the amount field instead of
  // writing.
  if (description.empty() || !amount || !draft.accountId) return std::nullopt;
  // The shown text is rounded to cents; left alone it keeps the stored amount.
  const double kept = amountText == shownAmount_ ? original_.amount() : *amount;
  // Fields the form does not edit come from original_; the debt link survives only under Debt
  // Repayment, so a change to another category saves no link even if the draft still holds a debt
  // id.
  return Transaction({.id = original_.id(), .accountId = *draft.accountId, .amount = kept, .date = draft.date,
                      .description = description, .category = draft.category, .isIncome = draft.isIncome,
                      .currency = draft.currency, .originalDescription = original_.originalDescription(),
                      .metadata = original_.metadata(), .isReconciled = original_.isReconciled(),
                      .receiptPath = original_.receiptPath(), .tags = original_.tags(),
                      .linkedHoldingId = draft.category == form::kDebtRepayment ? draft.debtId : std::nullopt});
}

void EditTransactionPanel::submit() {
  // Ignores presses while a write is in flight and after a successful one.
  if (busy_) return;
  const auto transaction = transactionToSave();
  if (!transaction) {
    form_.markUnreadableAmount();
    return;
  }
  runWrite(DatabaseService::updateTransaction(*transaction), "Error updating transaction: ");
}

void EditTransactionPanel::askToDelete() {
  if (busy_) return;
  showConfirmationDialog(context_.modalHost(), "This action cannot be undone.", "Delete Transaction?")
      .then(liveness_.guard([this, id = original_.id(), accountId = original_.accountId()](bool confirmed) {
        // busy_ is checked again because a save may have started while the dialog was open.
        if (!confirmed || busy_) return;
        runWrite(DatabaseService::deleteTransaction(id, accountId), "Error deleting transaction: ");
      }));
}

void EditTransactionPanel::runWrite(Task<void> write, const char* failurePrefix) {
  busy_ = true;
  ProviderContainer& container = context_.container();
  ModalHost& host = context_.modalHost();
  write.then(
      [&container, closeSheet = liveness_.guard([this, &host] { if (route_) host.close(*route_); })] {
        invalidateAll(container);
        closeSheet();
      },
      [takeAnotherPress = liveness_.guard([this] { busy_ = false; }), failurePrefix](std::exception_ptr error) {
        logSheetFailure(failurePrefix, error);
        takeAnotherPress();
      });
}

void showEditTransactionSheet(const ScreenContext& context, const std::vector<Account>& accounts,
                              const Transaction& transaction) {
  // The managed panel becomes owned by the sheet it is pushed into; the route is stored right
  // after the push so runWrite can close that sheet.
  auto* panel = Gtk::manage(new EditTransactionPanel(context, transaction, form::offeredAccounts(accounts),
                                                     context.container().read(categoriesProvider)));
  panel->setRoute(pushTransactionSheet(context.modalHost(), *panel, "Edit Transaction"));
}

}  // namespace vandrelle
