/*
 * Builds and opens the sheet that edits a budget's monthly limit. showEditBudgetSheet creates a
 * managed EditBudgetPanel in the base currency, pushes it as a transaction sheet, and hands the
 * route back so SheetWrite can close it after a save. Enter in the field and the button both call
 * submit, which checks the amount before starting one write.
 */
#include "app/screens/budgeting/edit_budget_sheet.h"

#include "app/providers/exchange_rate_provider.h"
#include "app/screens/budgeting/planning_money_field.h"
#include "app/screens/budgeting/planning_sheet_rules.h"
#include "app/screens/transactions/transaction_sheet_frame.h"
#include "app/services/ledger/database_service.h"
#include "platform/format/fixed_decimals.h"

namespace vandrelle {

EditBudgetPanel::EditBudgetPanel(const ScreenContext& context, Budget budget, const std::string& baseCurrency)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 16),
      budget_(std::move(budget)),
      write_(context.modalHost()),
      limit_("budget_limit", "Monthly Limit", formatFixed(budget_.monthlyLimit(), 0),
             moneyField(baseCurrency, [this] { submit(); })),
      save_([this] { submit(); }, "Save Changes") {
  set_name("edit_budget");
  save_.set_name("save_budget");
  pack_start(limit_, Gtk::PACK_SHRINK);
  pack_start(save_, Gtk::PACK_SHRINK);
  show_all();
  // Focus is taken each time the entry is mapped, because the panel is built before the sheet puts
  // it on screen.
  limit_.entry().signal_map().connect([this] { limit_.entry().grab_focus(); });
}

void EditBudgetPanel::submit() {
  const auto limit = limit_.amountAboveZeroOrRefuse();
  if (!limit) return;
  // The edited copy is captured by value, so the write uses the limit read at this press.
  write_.start({[budget = budget_.copyWith({.monthlyLimit = *limit})] { return DatabaseService::updateBudget(budget); }},
               "Error saving budget: ");
}

void showEditBudgetSheet(const ScreenContext& context, const Budget& budget) {
  auto* panel = Gtk::manage(new EditBudgetPanel(context, budget, context.container().read(baseCurrencyProvider)));
  panel->setRoute(pushTransactionSheet(context.modalHost(), *panel, "Edit " + budget.category() + " Budget"));
}

}  // namespace vandrelle
