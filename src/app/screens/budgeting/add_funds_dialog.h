#pragma once

#include <gtkmm/box.h>

#include <string>

#include "app/models/savings_goal.h"
#include "app/screen_context.h"
#include "app/screens/budgeting/sheet_write.h"
#include "app/widgets/labeled_text_field.h"

namespace vandrelle {

// The dialog "Add Funds to <goal name>": "Amount" with "+", the base
// currency's symbol and a space before it, taking the keyboard focus, then
// "Cancel" (closes) and "Add". "Add" (or Enter) does nothing unless the
// amount reads as a number above 0; otherwise it stores the goal with that
// much more saved (it may pass the target) and closes if still open. The
// cards follow the store's query stream. A failed write leaves the dialog
// open without a message (logged once).
//
// Children named "add_funds_dialog", "add_funds_title", "add_funds_amount",
// "add_funds_cancel", "add_funds_add".
// Threads: main loop only.
class AddFundsPanel : public Gtk::Box {
 public:
  AddFundsPanel(ModalHost& host, SavingsGoal goal, const std::string& baseCurrency);

  void setRoute(ModalHost::RouteId route);
  void submit();

 private:
  ModalHost& host_;
  SavingsGoal goal_;
  std::optional<ModalHost::RouteId> route_;
  SheetWrite write_;

  // Widgets
  LabeledTextField amount_;
};

// Opens the dialog for `goal` over the page, in the base currency.
void showAddFundsDialog(const ScreenContext& context, const SavingsGoal& goal);

}  // namespace vandrelle
