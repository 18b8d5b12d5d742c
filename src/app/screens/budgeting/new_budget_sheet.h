#pragma once

#include <gtkmm/box.h>

#include <string>
#include <vector>

#include "app/models/category.h"
#include "app/screen_context.h"
#include "app/screens/budgeting/sheet_write.h"
#include "app/widgets/labeled_drop_down.h"
#include "app/widgets/labeled_text_field.h"
#include "app/widgets/primary_button.h"
#include "platform/ui/modal_host.h"

namespace vandrelle {

// The body of the "New Budget" sheet: "Category" (the categories a budget
// may limit, fixed at opening, the first one shown), "Monthly Limit" with
// the base currency's symbol before the amount, and "Create Budget".
//
// "Create Budget" (or Enter in the limit) does nothing unless the limit reads
// as a number above 0. Otherwise it stores a monthly budget of the chosen
// category with that limit in the base currency (a fresh id, every other
// field at the record's default, so alerts at 75, 90 and 100 per cent),
// then runs invalidateAll and closes the sheet if it is still open. A second
// budget for a category that has one is stored beside it. A failed write
// leaves the sheet open without a message (logged once).
//
// Children named "new_budget", "budget_category", "budget_limit",
// "create_budget".
// Threads: main loop only.
class NewBudgetPanel : public Gtk::Box {
 public:
  NewBudgetPanel(const ScreenContext& context, std::vector<Category> categories, std::string baseCurrency);

  void setRoute(ModalHost::RouteId route) { write_.setRoute(route); }
  void submit();

 private:
  const ScreenContext& context_;
  std::vector<Category> categories_;
  std::string baseCurrency_;
  std::size_t chosen_ = 0;
  SheetWrite write_;

  // Widgets
  LabeledDropDown category_;
  LabeledTextField limit_;
  PrimaryButton create_;
};

// Opens the sheet over the page with the categories of
// planning_sheet_rules::budgetCategories and the base currency.
void showNewBudgetSheet(const ScreenContext& context);

}  // namespace vandrelle
