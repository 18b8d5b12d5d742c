#pragma once

#include <gtkmm/box.h>
#include <gtkmm/grid.h>
#include <gtkmm/sizegroup.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/models/account.h"
#include "app/models/category.h"
#include "app/screen_context.h"
#include "app/screens/transactions/debt_selector.h"
#include "app/widgets/currency_selector.h"
#include "app/widgets/date_row_button.h"
#include "app/widgets/labeled_drop_down.h"
#include "app/widgets/labeled_text_field.h"
#include "app/widgets/segmented_choice.h"
#include "platform/async/liveness.h"
#include "platform/clock/clock.h"

namespace vandrelle {

// What the transaction sheets' controls have chosen so far.
struct TransactionDraft {
  bool isIncome = false;
  std::optional<std::string> accountId;
  std::string currency;
  std::string category;
  LocalDateTime date{};
  std::optional<std::string> debtId;
};

// The controls both transaction sheets share, top to bottom: "Expense" /
// "Income", "Description", "Amount" beside the currency field, the date row
// ("Date: " and the yMMMd date; it opens the date picker, 1 January 1900 to
// a year after now), "Account", "Category", the owner's extra rows, then the
// debt selector while the category is "Debt Repayment".
//
// Switching the kind takes the new kind's first offered category (none
// offered: no change); choosing an account takes its currency; choosing a
// category other than "Debt Repayment" drops the chosen debt. The category
// field lists the offered categories of the kind and shows the draft's
// category, or the first one when the draft's is not among them. Enter in
// the description or amount field runs `onSubmit`. Every change of the
// draft is reported through `onChanged`.
//
// Children named "kind" ("kind_0", "kind_1"), "description", "amount",
// "currency_field", "date_row", "account", "category", "debt_selector".
//
// Threads: main loop only.
class TransactionForm : public Gtk::Box {
 public:
  struct Setup {
    std::vector<Account> offeredAccounts;
    std::vector<Category> categories;
    TransactionDraft draft;
    std::string description;
    std::string amountText;
    std::function<void()> onSubmit;
    std::function<void()> onChanged;
  };

  TransactionForm(const ScreenContext& context, Setup setup);

  const TransactionDraft& draft() const { return draft_; }
  std::string description() const { return description_.text(); }
  std::string amountText() const { return amount_.text(); }
  // At a press that saved nothing: marks the amount when it reads as no number.
  void markUnreadableAmount() { amount_.numberOrRefuse(); }
  // Rows of the owner, placed after the category field.
  void addExtraRow(Gtk::Widget& row);

  // The date picker's limits around `now`.
  static LocalDateTime firstDay();
  static LocalDateTime lastDay(LocalDateTime now);

 private:
  // Signal handlers
  void onKindSelected(std::size_t position);
  void onAccountChosen(std::size_t position);
  void onCategoryChosen(std::size_t position);
  void onDateRowPressed();

  // Rebuild from state
  void showDraft();
  void changed();
  std::vector<Category> shownCategories() const;

  const ScreenContext& context_;
  std::vector<Account> offeredAccounts_;
  std::vector<Category> categories_;
  TransactionDraft draft_;
  std::function<void()> onSubmit_;
  std::function<void()> onChanged_;
  std::optional<bool> listedKind_;  // the kind whose categories the field lists

  // Widgets
  SegmentedChoice kind_;
  LabeledTextField description_;
  Gtk::Grid amountRow_;
  LabeledTextField amount_;
  Gtk::Box currencyColumn_;
  Gtk::Box captionSpace_;  // as high as the Amount label, so both boxes start on one line
  Glib::RefPtr<Gtk::SizeGroup> captionHeight_;
  CurrencySelector currency_;
  DateRowButton dateRow_;
  LabeledDropDown account_;
  LabeledDropDown category_;
  Gtk::Box extraRows_;
  std::unique_ptr<DebtSelector> debt_;  // while the category is "Debt Repayment"

  Liveness liveness_;
};

}  // namespace vandrelle
