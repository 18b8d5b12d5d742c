/*
 * Edits a RecurringDraft through a form and saves it as a recurring series. Each choice handler
 * writes one field of draft_ and then calls showDraft, which pushes the whole draft back into the
 * drop-downs, the kind choice and the date row, so these never disagree with it. The two text
 * fields are read only when submit runs. submit checks the draft with seriesToSave, runs the write
 * and then processRecurringSeries as awaited steps, and on success invalidates the providers and
 * closes the sheet's route. showRecurringDialog loads accounts and holdings and pushes the panel
 * as a transaction sheet, handing it its route.
 */
#include "app/screens/recurring/recurring_sheet.h"

#include <algorithm>

#include "app/providers/exchange_rate_provider.h"
#include "app/providers/providers.h"
#include "app/screens/transactions/awaited_steps.h"
#include "app/screens/transactions/sheet_failure_log.h"
#include "app/screens/transactions/transaction_sheet_frame.h"
#include "app/services/ledger/database_service.h"
#include "app/services/market/exchange_rate_service.h"
#include "app/widgets/date_picker_dialog.h"
#include "platform/clock/iso_date_time.h"
#include "platform/format/date_text.h"
#include "platform/uuid/uuid.h"

namespace vandrelle {
namespace {

constexpr char kDescriptionHint[] = "e.g. Netflix, Rent, Salary";

// Names in item order, so a drop-down position indexes the same vector the names came from.
template <class Item>
std::vector<std::string> recurringNamesOf(const std::vector<Item>& items) {
  std::vector<std::string> names;
  for (const auto& item : items) names.push_back(item.name());
  return names;
}

// Index of the first item whose id matches; empty when there is no id or no item has it.
template <class Item>
std::optional<std::size_t> positionOfId(const std::vector<Item>& items, const std::optional<std::string>& id) {
  if (!id) return std::nullopt;
  const auto found = std::find_if(items.begin(), items.end(), [&](const Item& item) { return item.id() == *id; });
  if (found == items.end()) return std::nullopt;
  return static_cast<std::size_t>(found - items.begin());
}

std::vector<std::string> frequencyLabels() {
  std::vector<std::string> labels;
  for (const auto& choice : kFrequencyChoices) labels.emplace_back(choice.label);
  return labels;
}

// Positions match frequencyLabels, so the frequency drop-down's position indexes kFrequencyChoices
// directly; a stored frequency not in the list gives no position.
std::optional<std::size_t> positionOfFrequency(const std::string& frequency) {
  for (std::size_t i = 0; i < std::size(kFrequencyChoices); ++i)
    if (frequency == kFrequencyChoices[i].value) return i;
  return std::nullopt;
}

}  // namespace

// The initialisers rely on declaration order: editing_ comes before seriesId_ and isActive_, the
// account and liability lists before draft_, and draft_ before the text fields that take its
// values.
RecurringSheetPanel::RecurringSheetPanel(const ScreenContext& context, Setup setup)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 16),
      context_(context),
      editing_(setup.existing.has_value()),
      seriesId_(editing_ ? setup.existing->id() : newUuid()),
      isActive_(editing_ ? setup.existing->isActive() : true),
      accounts_(std::move(setup.accounts)),
      liabilities_(std::move(setup.liabilities)),
      categories_(recurringCategories()),
      baseCurrency_(std::move(setup.baseCurrency)),
      draft_(openingDraft(setup.existing, accounts_, liabilities_, setup.now)),
      description_("description", "Description", draft_.description, {.onSubmit = [this] { submit(); }}),
      amount_("amount", "Amount", draft_.amountText,
              {.prefix = ExchangeRateService::symbolFor(baseCurrency_) + " ",
               .numeric = true,
               .onSubmit = [this] { submit(); }}),
      category_("category", "Category", [this](std::size_t position) { onCategoryChosen(position); }),
      account_("account", "Account",
               [this](std::size_t position) {
                 // Positions index the vectors the entries were built from; at() throws for one
                 // outside them.
                 draft_.accountId = accounts_.at(position).id();
                 showDraft();
               }),
      debt_("debt_account", "Debt account",
            [this](std::size_t position) {
              draft_.debtId = liabilities_.at(position).id();
              showDraft();
            }),
      frequencyRow_(Gtk::ORIENTATION_HORIZONTAL, 12),
      frequency_("frequency", "Frequency",
                 [this](std::size_t position) {
                   draft_.frequency = kFrequencyChoices[position].value;
                   showDraft();
                 }),
      kind_("kind", {{"Expense", "segment-danger"}, {"Income", "segment-success"}}, draft_.isIncome ? 1 : 0,
            [this](std::size_t position) {
              // Position 1 is "Income" and position 0 "Expense", as built above.
              draft_.isIncome = position == 1;
              showDraft();
            }),
      dateRow_("first_date_row"),
      save_([this] { submit(); }, editing_ ? "Save" : "Create") {
  set_name("recurring_sheet");
  description_.entry().set_placeholder_text(kDescriptionHint);
  pack_start(description_, Gtk::PACK_SHRINK);
  pack_start(amount_, Gtk::PACK_SHRINK);

  category_.setEntries(recurringNamesOf(categories_), std::nullopt);
  pack_start(category_, Gtk::PACK_SHRINK);
  account_.setEntries(recurringNamesOf(accounts_), std::nullopt);
  pack_start(account_, Gtk::PACK_SHRINK);
  debt_.setEntries(recurringNamesOf(liabilities_), std::nullopt);
  pack_start(debt_, Gtk::PACK_SHRINK);

  frequency_.setEntries(frequencyLabels(), std::nullopt);
  kind_.set_valign(Gtk::ALIGN_END);
  frequencyRow_.pack_start(frequency_, Gtk::PACK_EXPAND_WIDGET);
  frequencyRow_.pack_start(kind_, Gtk::PACK_EXPAND_WIDGET);
  pack_start(frequencyRow_, Gtk::PACK_SHRINK);

  dateRow_.signal_clicked().connect(sigc::mem_fun(*this, &RecurringSheetPanel::onDateRowPressed));
  pack_start(dateRow_, Gtk::PACK_SHRINK);

  save_.set_name("save_button");
  pack_start(save_, Gtk::PACK_SHRINK);
  show_all();
  debt_.set_no_show_all(true);  // the sheet frame's show_all must not bring it back
  // Puts the opening draft into the choices and the date row, and hides the debt account unless
  // the category is the debt one.
  showDraft();
}

std::optional<std::size_t> RecurringSheetPanel::shownCategory() const {
  // Names can repeat, so the position chosen last wins while its name still matches the draft;
  // otherwise the first entry with that name. Example: with "Other" at 3 and 7, choosing 7 keeps 7
  // shown rather than 3.
  if (categoryPosition_ && categories_.at(*categoryPosition_).name() == draft_.category) return categoryPosition_;
  const auto found = std::find_if(categories_.begin(), categories_.end(),
                                  [&](const Category& category) { return category.name() == draft_.category; });
  if (found == categories_.end()) return std::nullopt;
  return static_cast<std::size_t>(found - categories_.begin());
}

void RecurringSheetPanel::onCategoryChosen(std::size_t position) {
  categoryPosition_ = position;
  draft_.category = categories_.at(position).name();
  // Leaving the debt category clears the debt account, so a series saved under another category
  // carries none.
  if (draft_.category != kDebtRepaymentCategory) draft_.debtId.reset();
  showDraft();
}

void RecurringSheetPanel::onDateRowPressed() {
  // The result arrives later and touches the panel, so it goes through liveness_.guard; a
  // dismissed picker gives nothing and leaves the date as it was.
  showDatePickerDialog(context_.modalHost(), draft_.firstDate, localDate(1900, 1, 1), Clock::now() + kPickerReach)
      .then(liveness_.guard([this](const std::optional<LocalDateTime>& picked) {
        if (!picked) return;
        draft_.firstDate = *picked;
        showDraft();
      }));
}

void RecurringSheetPanel::showDraft() {
  category_.show(shownCategory());
  account_.show(positionOfId(accounts_, std::optional<std::string>(draft_.accountId)));
  debt_.set_visible(draft_.category == kDebtRepaymentCategory);
  debt_.show(positionOfId(liabilities_, draft_.debtId));
  frequency_.show(positionOfFrequency(draft_.frequency));
  kind_.select(draft_.isIncome ? 1 : 0);
  dateRow_.setText("First date: " + formatDateSkeleton(draft_.firstDate, "yMMMd"));
}

void RecurringSheetPanel::submit() {
  if (saving_) return;  // one save at a time, so a second press never doubles it
  // Only the text fields are read here; the choices have already written into draft_.
  draft_.description = description_.text();
  draft_.amountText = amount_.text();
  const auto checked = seriesToSave(draft_, seriesId_, isActive_, baseCurrency_);
  if (checked.outcome == SeriesToSave::Outcome::refused) {
    // Each field that stopped it is marked.
    if (!hasDescription(draft_)) description_.refuse("");
    amount_.amountAboveZeroOrRefuse();
    return;
  }
  // Neither refusal sets saving_, so the button still works after one.
  if (checked.outcome == SeriesToSave::Outcome::needsDebt) {
    context_.snackBarHost().show({.message = kNeedsDebtMessage, .duration = std::chrono::seconds(4)});
    return;
  }
  saving_ = true;
  ProviderContainer& container = context_.container();
  ModalHost& host = context_.modalHost();
  // The steps capture the series and editing by value and the container and host by reference, not
  // the panel; each part that touches the panel goes through liveness_.guard.
  const RecurringTransaction series = *checked.series;
  const bool editing = editing_;
  runAwaitedSteps(
      {[series, editing] {
         return editing ? DatabaseService::updateRecurringTransaction(series)
                        : DatabaseService::insertRecurringTransaction(series);
       },
       processRecurringSeries},
      [&container, closeSheet = liveness_.guard([this, &host] { if (route_) host.close(*route_); })] {
        invalidateAll(container);
        closeSheet();
      },
      [takeAnotherPress = liveness_.guard([this] { saving_ = false; })](std::exception_ptr error) {
        logSheetFailure("Error saving recurring transaction: ", error);
        takeAnotherPress();
      });
}

Task<void> processRecurringSeries() {
  // The count of processed series is discarded.
  return DatabaseService::processRecurringTransactions().next([](int) {});
}

Task<void> showRecurringDialog(const ScreenContext& context, const std::optional<RecurringTransaction>& existing) {
  // existing is captured by copy because the caller's optional is only a reference and the loads
  // finish later; context is captured by reference.
  return DatabaseService::getAccounts().next([&context, existing](std::vector<Account> accounts) {
    return DatabaseService::getInvestmentHoldings().next(
        [&context, existing, accounts = std::move(accounts)](std::vector<InvestmentHolding> holdings) {
          // With no account no sheet is opened, and the task still completes.
          if (accounts.empty()) return;
          auto* panel = Gtk::manage(new RecurringSheetPanel(
              context, {.existing = existing,
                        .accounts = accounts,
                        .liabilities = liabilityHoldings(holdings),
                        .baseCurrency = context.container().read(baseCurrencyProvider),
                        .now = Clock::now()}));
          // The route is handed to the panel after the push, so submit can close its own sheet.
          panel->setRoute(pushTransactionSheet(context.modalHost(), *panel,
                                               existing ? "Edit Recurring Transaction" : "New Recurring Transaction"));
        });
  });
}

}  // namespace vandrelle
