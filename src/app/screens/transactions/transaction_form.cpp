/*
 * Holds a TransactionDraft as the single source of truth and repaints every control from it. Each
 * control's handler edits draft_ and calls changed, which runs showDraft and then onChanged_;
 * showDraft also runs once at the end of construction. Description and amount are not part of the
 * draft and are read straight from their fields. The debt selector is created and destroyed by
 * showDraft as the category enters or leaves Debt Repayment, and it feeds its choice back into
 * draft_ along the same path.
 */
#include "app/screens/transactions/transaction_form.h"

#include "app/screens/transactions/transaction_form_choices.h"
#include "app/widgets/date_picker_dialog.h"
#include "platform/clock/iso_date_time.h"
#include "platform/format/date_text.h"

namespace vandrelle {
namespace {

namespace form = transaction_form;

// 365 days of 86,400 seconds each give 31,536,000; leap days are not counted.
constexpr std::chrono::seconds kPickerReach{31'536'000};  // 365 days past now

}  // namespace

TransactionForm::TransactionForm(const ScreenContext& context, Setup setup)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 16),
      context_(context),
      offeredAccounts_(std::move(setup.offeredAccounts)),
      categories_(std::move(setup.categories)),
      draft_(std::move(setup.draft)),
      onSubmit_(std::move(setup.onSubmit)),
      onChanged_(std::move(setup.onChanged)),
      kind_("kind", {{"Expense", "segment-danger"}, {"Income", "segment-success"}}, draft_.isIncome ? 1 : 0,
            [this](std::size_t position) { onKindSelected(position); }),
      description_("description", "Description", setup.description, {.onSubmit = [this] { onSubmit_(); }}),
      amount_("amount", "Amount", setup.amountText, {.numeric = true, .onSubmit = [this] { onSubmit_(); }}),
      currencyColumn_(Gtk::ORIENTATION_VERTICAL, LabeledTextField::kLabelGap),
      captionHeight_(Gtk::SizeGroup::create(Gtk::SIZE_GROUP_VERTICAL)),
      currency_(context, draft_.currency,
                [this](const std::string& code) {
                  draft_.currency = code;
                  changed();
                }),
      dateRow_("date_row"),
      account_("account", "Account", [this](std::size_t position) { onAccountChosen(position); }),
      category_("category", "Category", [this](std::size_t position) { onCategoryChosen(position); }),
      extraRows_(Gtk::ORIENTATION_VERTICAL, 16) {
  set_name("transaction_form");
  pack_start(kind_, Gtk::PACK_SHRINK);
  pack_start(description_, Gtk::PACK_SHRINK);

  // Two homogeneous columns for the amount and one for the currency split the row's width 2:1.
  amountRow_.set_column_homogeneous(true);
  amountRow_.set_column_spacing(12);
  // The size group makes the empty box as tall as the Amount caption, so the currency field lines
  // up with the amount entry instead of its label.
  captionHeight_->add_widget(amount_.label());
  captionHeight_->add_widget(captionSpace_);
  currencyColumn_.set_valign(Gtk::ALIGN_START);
  currencyColumn_.pack_start(captionSpace_, Gtk::PACK_SHRINK);
  currencyColumn_.pack_start(currency_, Gtk::PACK_SHRINK);
  amountRow_.attach(amount_, 0, 0, 2, 1);
  amountRow_.attach(currencyColumn_, 2, 0, 1, 1);
  pack_start(amountRow_, Gtk::PACK_SHRINK);

  dateRow_.signal_clicked().connect(sigc::mem_fun(*this, &TransactionForm::onDateRowPressed));
  pack_start(dateRow_, Gtk::PACK_SHRINK);

  // The entries are set once because the offered accounts never change; showDraft only moves the
  // selection.
  account_.setEntries(form::accountNames(offeredAccounts_), std::nullopt);
  pack_start(account_, Gtk::PACK_SHRINK);
  pack_start(category_, Gtk::PACK_SHRINK);
  pack_start(extraRows_, Gtk::PACK_SHRINK);
  show_all();
  // listedKind_ is still empty here, so this first call builds the category list.
  showDraft();
}

LocalDateTime TransactionForm::firstDay() { return localDate(1900, 1, 1); }

LocalDateTime TransactionForm::lastDay(LocalDateTime now) { return now + kPickerReach; }

void TransactionForm::addExtraRow(Gtk::Widget& row) {
  extraRows_.pack_start(row, Gtk::PACK_SHRINK);
  row.show_all();
}

std::vector<Category> TransactionForm::shownCategories() const {
  return form::offeredCategories(categories_, draft_.isIncome);
}

void TransactionForm::onKindSelected(std::size_t position) {
  draft_.isIncome = position == 1;
  const auto offered = shownCategories();
  if (!offered.empty()) draft_.category = offered.front().name();
  changed();
}

void TransactionForm::onAccountChosen(std::size_t position) {
  const Account& account = offeredAccounts_.at(position);
  draft_.accountId = account.id();
  // Picking an account replaces any currency chosen by hand.
  draft_.currency = account.currency();
  changed();
}

void TransactionForm::onCategoryChosen(std::size_t position) {
  // The position indexes the current kind's list, which matches the entries because showDraft
  // rebuilds them whenever the kind changes.
  draft_.category = shownCategories().at(position).name();
  // Once the debt is dropped here, a later switch back to Debt Repayment starts with no debt
  // chosen.
  if (draft_.category != form::kDebtRepayment) draft_.debtId.reset();
  changed();
}

void TransactionForm::onDateRowPressed() {
  // The picker opens on the draft's date; a cancel gives no date and leaves the draft alone, and
  // the guard drops a result that arrives after the form is gone.
  showDatePickerDialog(context_.modalHost(), draft_.date, firstDay(), lastDay(Clock::now()))
      .then(liveness_.guard([this](const std::optional<LocalDateTime>& picked) {
        if (!picked) return;
        draft_.date = *picked;
        changed();
      }));
}

void TransactionForm::changed() {
  showDraft();
  if (onChanged_) onChanged_();
}

void TransactionForm::showDraft() {
  kind_.select(draft_.isIncome ? 1 : 0);
  currency_.setCode(draft_.currency);
  dateRow_.setText("Date: " + formatDateSkeleton(draft_.date, "yMMMd"));
  account_.show(form::positionOfId(offeredAccounts_, draft_.accountId));

  const auto offered = shownCategories();
  const auto position = form::positionOfCategory(offered, draft_.category);
  // The fallback affects only the display: a stored "Rent" under Income shows the first income
  // category while draft_.category keeps "Rent".
  const auto shown = position ? position : (offered.empty() ? std::nullopt : std::optional<std::size_t>(0));
  // The list is made anew only when the kind changes, never inside the
  // field's own change signal.
  if (listedKind_ != draft_.isIncome) {
    category_.setEntries(form::categoryNames(offered), shown);
    listedKind_ = draft_.isIncome;
  } else {
    category_.show(shown);
  }

  const bool repayment = draft_.category == form::kDebtRepayment;
  // The selector starts from the draft's debt id, and its callback writes into draft_ and
  // re-enters changed, and with it showDraft.
  if (repayment && !debt_) {
    debt_ = std::make_unique<DebtSelector>(context_.container(), draft_.debtId,
                                           [this](const std::optional<std::string>& debtId) {
                                             draft_.debtId = debtId;
                                             changed();
                                           });
    pack_start(*debt_, Gtk::PACK_SHRINK);
  } else if (!repayment && debt_) {
    remove(*debt_);
    debt_.reset();
  }
  // Also runs right after creation; setChosen returns early on an equal id, so the common case
  // changes nothing.
  if (debt_) debt_->setChosen(draft_.debtId);
}

}  // namespace vandrelle
