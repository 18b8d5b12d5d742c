/*
 * Builds the body of the add-transaction sheet and saves what it holds. The shared TransactionForm
 * owns the draft: its change callback refreshes the receiving-account field, and both its submit
 * callback and the Add button call submit. submit turns the draft into a Transaction, then
 * runAwaitedSteps writes it and stores the last account and category in that order, stopping at
 * the first failure. On success the providers are invalidated and the sheet's route is closed; on
 * failure saving_ is cleared so the user can press again. showAddTransactionSheet chooses the
 * opening account and category and pushes the panel.
 */
#include "app/screens/transactions/add_transaction_sheet.h"


#include "app/providers/category_provider.h"
#include "app/providers/providers.h"
#include "app/screens/transactions/awaited_steps.h"
#include "app/screens/transactions/sheet_failure_log.h"
#include "app/screens/transactions/transaction_form_choices.h"
#include "app/screens/transactions/transaction_sheet_frame.h"
#include "app/services/app_storage.h"
#include "app/services/ledger/database_service.h"
#include "app/services/preference_keys.h"
#include "platform/format/number_reading.h"
#include "platform/text/ascii.h"
#include "platform/uuid/uuid.h"

namespace vandrelle {
namespace {

namespace form = transaction_form;
namespace keys = preference_keys;

constexpr char kNoAccountMessage[] = "Please add a checking or savings account first.";

// Compared in ASCII lower case, so "Savings" counts; this choice decides whether a transfer writes
// two plain legs or a brokerage transfer.
bool isBankAccount(const Account& account) {
  const std::string type = asciiLowerCase(account.type());
  return type == "checking" || type == "savings";
}

// The receiving side of a bank transfer: a new id, the expense's amount, date, description and
// currency, booked as income under Transfers on the receiver's account.
Transaction incomeLeg(const Transaction& expense, const std::string& receiverId) {
  return Transaction({.id = newUuid(), .accountId = receiverId, .amount = expense.amount(), .date = expense.date(),
                      .description = expense.description(), .category = form::kTransfers, .isIncome = true,
                      .currency = expense.currency()});
}

}  // namespace

AddTransactionPanel::AddTransactionPanel(const ScreenContext& context, Setup setup)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 16),
      context_(context),
      allAccounts_(std::move(setup.allAccounts)),
      form_(context, {.offeredAccounts = std::move(setup.offeredAccounts),
                      .categories = std::move(setup.categories),
                      .draft = std::move(setup.draft),
                      .onSubmit = [this] { submit(); },
                      .onChanged = [this] { showReceiving(); }}),
      receiving_("receiving_account", "Receiving Account",
                 [this](std::size_t position) { receivingId_ = receivingShown_.at(position).id(); }),
      add_([this] { submit(); }, "Add") {
  set_name("add_transaction");
  pack_start(form_, Gtk::PACK_SHRINK);
  form_.addExtraRow(receiving_);
  add_.set_name("add_button");
  pack_start(add_, Gtk::PACK_SHRINK);
  show_all();
  receiving_.set_no_show_all(true);  // the sheet frame's show_all must not bring it back
  // Sets the field's first visibility and entries from the opening draft, since no change callback
  // has run yet.
  showReceiving();
}

bool AddTransactionPanel::isTransfer() const {
  // Only an expense in Transfers counts; an income in that category needs no receiver.
  return form_.draft().category == form::kTransfers && !form_.draft().isIncome;
}

void AddTransactionPanel::showReceiving() {
  receiving_.set_visible(isTransfer());
  // Rebuilt from the source account on each form change; an empty id stands for no source. The
  // earlier choice is reselected by id when it is still listed.
  receivingShown_ = form::receivingAccounts(allAccounts_, form_.draft().accountId.value_or(""));
  receiving_.setEntries(form::accountNames(receivingShown_), form::positionOfId(receivingShown_, receivingId_));
}

std::optional<std::string> AddTransactionPanel::chosenReceiver() const {
  // A receiver equal to the source counts as none, so such a transfer cannot be saved.
  if (!receivingId_ || receivingId_ == form_.draft().accountId) return std::nullopt;
  return receivingId_;
}

std::optional<Transaction> AddTransactionPanel::transactionToSave() const {
  const TransactionDraft& draft = form_.draft();
  const std::string description = form_.description();
  const auto amount = readNumber(form_.amountText());
  if (description.empty() || !amount || !draft.accountId) return std::nullopt;
  if (isTransfer() && !chosenReceiver()) return std::nullopt;
  return Transaction({.id = newUuid(), .accountId = *draft.accountId, .amount = *amount, .date = draft.date,
                      .description = description, .category = draft.category, .isIncome = draft.isIncome,
                      .currency = draft.currency,
                      .linkedHoldingId = draft.category == form::kDebtRepayment ? draft.debtId : std::nullopt});
}

// Reads the form again for the transfer check and the receiver. This matches the saved expense
// because runAwaitedSteps starts the first step before it returns, so the form cannot change in
// between. A receiver not found in allAccounts_ is written as a brokerage transfer.
Task<void> AddTransactionPanel::write(const Transaction& expense) const {
  if (!isTransfer()) return DatabaseService::insertTransaction(expense);
  // transactionToSave already refused a transfer with no receiver, so the dereference holds for
  // any transaction it returned.
  const std::string receiverId = *chosenReceiver();
  const Account* receiver = form::findAccount(allAccounts_, receiverId);
  if (receiver && isBankAccount(*receiver))
    return DatabaseService::insertTransactions({expense, incomeLeg(expense, receiverId)});
  return DatabaseService::insertBrokerageTransfer(expense, receiverId);
}

void AddTransactionPanel::submit() {
  if (saving_) return;  // one write at a time, so a second press never doubles it
  const auto transaction = transactionToSave();
  if (!transaction) {
    form_.markUnreadableAmount();
    return;
  }
  saving_ = true;
  ProviderContainer& container = context_.container();
  ModalHost& host = context_.modalHost();
  const std::string accountId = transaction->accountId();
  const std::string category = transaction->category();
  // Income and expense remember their last category under separate keys.
  const char* categoryKey =
      transaction->isIncome() ? keys::kLastTransactionCategoryIncome : keys::kLastTransactionCategoryExpense;
  // The preferences are written only after the transaction write succeeds, so a failed write
  // stores nothing.
  runAwaitedSteps(
      {[this, expense = *transaction] { return write(expense); },
       [accountId] { return AppStorage::setString(keys::kLastTransactionAccountId, accountId); },
       [categoryKey, category] { return AppStorage::setString(categoryKey, category); }},
      [&container, closeSheet = liveness_.guard([this, &host] { if (route_) host.close(*route_); })] {
        // Runs even if the panel has been destroyed; only the route close is guarded.
        invalidateAll(container);
        closeSheet();
      },
      [takeAnotherPress = liveness_.guard([this] { saving_ = false; })](std::exception_ptr error) {
        logSheetFailure("Error saving transaction: ", error);
        takeAnotherPress();
      });
}

void showAddTransactionSheet(const ScreenContext& context, const std::vector<Account>& accounts,
                             const std::optional<std::string>& defaultAccountId) {
  auto offered = form::offeredAccounts(accounts);
  if (offered.empty()) {
    context.snackBarHost().show({.message = kNoAccountMessage, .duration = std::chrono::seconds(4)});
    return;
  }
  const auto& current = context.container().read(accountsProvider);
  // Prefers the provider's current list, which may be newer than the caller's `accounts`, for
  // finding receivers.
  auto all = current.hasValue() ? current.value() : accounts;
  auto categories = context.container().read(categoriesProvider);
  const std::string accountId =
      form::openingAccountId(offered, defaultAccountId, AppStorage::getString(preference_keys::kLastTransactionAccountId));
  TransactionDraft draft{
      .isIncome = false,
      .accountId = accountId,
      .currency = form::findAccount(offered, accountId)->currency(),
      .category = form::openingCategory(categories,
                                        AppStorage::getString(preference_keys::kLastTransactionCategoryExpense)),
      .date = Clock::now()};
  auto* panel = Gtk::manage(new AddTransactionPanel(context, {.offeredAccounts = std::move(offered),
                                                              .allAccounts = std::move(all),
                                                              .categories = std::move(categories),
                                                              .draft = std::move(draft)}));
  // The route is stored once the push returns; a save that ends while route_ is empty leaves the
  // sheet open.
  panel->setRoute(pushTransactionSheet(context.modalHost(), *panel, "Add Transaction"));
}

}  // namespace vandrelle
