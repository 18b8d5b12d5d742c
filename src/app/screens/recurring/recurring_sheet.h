#pragma once

#include <gtkmm/box.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/models/account.h"
#include "app/models/category.h"
#include "app/models/investment_holding.h"
#include "app/models/recurring_transaction.h"
#include "app/screen_context.h"
#include "app/screens/recurring/recurring_draft.h"
#include "app/widgets/date_row_button.h"
#include "app/widgets/labeled_drop_down.h"
#include "app/widgets/labeled_text_field.h"
#include "app/widgets/primary_button.h"
#include "app/widgets/segmented_choice.h"
#include "platform/async/liveness.h"
#include "platform/async/task.h"
#include "platform/ui/modal_host.h"

namespace vandrelle {

// The body of the sheet that creates or edits a recurring series, top to
// bottom: "Description" (hint "e.g. Netflix, Rent, Salary"), "Amount"
// (prefixed with the base currency's symbol), "Category" (recurringCategories,
// by position), "Account", "Debt account" (the liabilities, only while the
// category is "Debt Repayment"), "Frequency" beside "Expense" | "Income",
// the "First date: " row that opens the date picker (1 January 1900 to
// now plus 3650 days, widened to hold the first date), and "Create" (or
// "Save" when editing). Every choice redraws at once; nothing is written
// before the button.
//
// The button (or Enter in a text field) does nothing for an empty
// description or an amount not above 0; for "Debt Repayment" without a debt
// account it shows "Select a debt account for repayment" (4 s). Otherwise it
// writes the series in the base currency (insert when creating, update when
// editing), runs the recurring engine, then invalidateAll and closes the
// sheet. A new series takes its id when the sheet opens, so a second
// "Create" after a failed run replaces the series it wrote. A failed step
// ends the save where it failed: the sheet stays open, the failure is
// logged, nothing is shown.
//
// Children named "recurring_sheet", "description", "amount", "category",
// "account", "debt_account", "frequency", "kind" ("kind_0", "kind_1"),
// "first_date_row", "save_button".
//
// Threads: main loop only.
class RecurringSheetPanel : public Gtk::Box {
 public:
  static constexpr char kNeedsDebtMessage[] = "Select a debt account for repayment";
  static constexpr std::chrono::seconds kPickerReach{3650LL * 24 * 3600};

  struct Setup {
    std::optional<RecurringTransaction> existing;
    std::vector<Account> accounts;
    std::vector<InvestmentHolding> liabilities;
    std::string baseCurrency;
    LocalDateTime now{};
  };

  RecurringSheetPanel(const ScreenContext& context, Setup setup);

  void setRoute(ModalHost::RouteId route) { route_ = route; }
  const RecurringDraft& draft() const { return draft_; }
  const std::string& seriesId() const { return seriesId_; }
  bool isEditing() const { return editing_; }
  // A save has started and has neither failed nor closed the sheet yet.
  bool saving() const { return saving_; }
  void submit();

 private:
  // Signal handlers
  void onCategoryChosen(std::size_t position);
  void onDateRowPressed();

  // Rebuild from state
  void showDraft();
  std::optional<std::size_t> shownCategory() const;

  const ScreenContext& context_;
  bool editing_;
  std::string seriesId_;
  bool isActive_;
  std::vector<Account> accounts_;
  std::vector<InvestmentHolding> liabilities_;
  std::vector<Category> categories_;
  std::string baseCurrency_;
  RecurringDraft draft_;
  std::optional<std::size_t> categoryPosition_;  // the entry chosen last, as names repeat
  std::optional<ModalHost::RouteId> route_;
  bool saving_ = false;

  // Widgets
  LabeledTextField description_;
  LabeledTextField amount_;
  LabeledDropDown category_;
  LabeledDropDown account_;
  LabeledDropDown debt_;
  Gtk::Box frequencyRow_;
  LabeledDropDown frequency_;
  SegmentedChoice kind_;
  DateRowButton dateRow_;
  PrimaryButton save_;

  Liveness liveness_;
};

// Loads the accounts and then every holding, each time it is called; with
// no account it opens nothing. Otherwise it pushes the sheet, "New Recurring
// Transaction", or "Edit Recurring Transaction" for `existing`. Completes
// once the sheet is open (or not opened); a failed load fails it.
//
// Threads: main loop only; the context outlives every sheet.
Task<void> showRecurringDialog(const ScreenContext& context, const std::optional<RecurringTransaction>& existing);

// DatabaseService::processRecurringTransactions as a step of a save or a
// resume, whatever number it created.
Task<void> processRecurringSeries();

}  // namespace vandrelle
