#pragma once

#include <gtkmm/box.h>

#include <string>

#include "app/models/budget.h"
#include "app/screen_context.h"
#include "app/screens/budgeting/sheet_write.h"
#include "app/widgets/labeled_text_field.h"
#include "app/widgets/primary_button.h"

namespace vandrelle {

// The body of the "Edit <category> Budget" sheet: "Monthly Limit" with the
// base currency's symbol, holding the limit rounded to a whole number and
// taking the keyboard focus, then "Save Changes".
//
// "Save Changes" (or Enter) does nothing unless the limit reads as a number
// above 0. Otherwise it stores the budget with the new limit, every other
// field unchanged, and closes the sheet if it is still open; the cards
// follow the store's query stream, so nothing is invalidated. A failed write
// leaves the sheet open without a message (logged once).
//
// Children named "edit_budget", "budget_limit", "save_budget".
// Threads: main loop only.
class EditBudgetPanel : public Gtk::Box {
 public:
  EditBudgetPanel(const ScreenContext& context, Budget budget, const std::string& baseCurrency);

  void setRoute(ModalHost::RouteId route) { write_.setRoute(route); }
  void submit();

 private:
  Budget budget_;
  SheetWrite write_;

  // Widgets
  LabeledTextField limit_;
  PrimaryButton save_;
};

// Opens the sheet for `budget` over the page, in the base currency.
void showEditBudgetSheet(const ScreenContext& context, const Budget& budget);

}  // namespace vandrelle
