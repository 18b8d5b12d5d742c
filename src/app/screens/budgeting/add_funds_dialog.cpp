/*
 * Builds the add-funds dialog. showAddFundsDialog creates the panel with the goal and the base
 * currency read from baseCurrencyProvider, pushes it as a dialog route, then hands the route id to
 * the panel and its write_. Cancel closes that route. Add, or submitting from the amount field,
 * validates the amount and starts a savings-goal update through write_.
 */
#include "app/screens/budgeting/add_funds_dialog.h"

#include "app/providers/exchange_rate_provider.h"
#include "app/screens/budgeting/planning_money_field.h"
#include "app/screens/budgeting/planning_sheet_rules.h"
#include "app/services/ledger/database_service.h"
#include "app/widgets/dialog_parts.h"

namespace vandrelle {
namespace {

constexpr int kDialogWidth = 340;

}  // namespace

AddFundsPanel::AddFundsPanel(ModalHost& host, SavingsGoal goal, const std::string& baseCurrency)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 16),
      host_(host),
      goal_(std::move(goal)),
      write_(host),
      amount_("add_funds_amount", "Amount", "", moneyField(baseCurrency, [this] { submit(); }, "+")) {
  set_name("add_funds_dialog");
  get_style_context()->add_class("dialog-card");
  set_size_request(kDialogWidth, -1);
  set_margin_start(24);
  set_margin_end(24);
  pack_start(dialogLabel("Add Funds to " + goal_.name(), "add_funds_title", "dialog-title"), Gtk::PACK_SHRINK);
  pack_start(amount_, Gtk::PACK_SHRINK);

  Gtk::Button& cancel = dialogButton("Cancel", "add_funds_cancel", "dialog-cancel");
  cancel.signal_clicked().connect([this] {
    // route_ is empty until setRoute runs, and a click before then does nothing.
    if (route_) host_.close(*route_);
  });
  Gtk::Button& add = dialogButton("Add", "add_funds_add", "dialog-filled");
  add.signal_clicked().connect([this] { submit(); });
  pack_start(dialogActions(cancel, add), Gtk::PACK_SHRINK);
  show_all();
  amount_.entry().signal_map().connect([this] { amount_.entry().grab_focus(); });
}

void AddFundsPanel::setRoute(ModalHost::RouteId route) {
  route_ = route;
  write_.setRoute(route);
}

void AddFundsPanel::submit() {
  const auto amount = amount_.amountAboveZeroOrRefuse();
  if (!amount) return;
  // The new total comes from the goal copy taken at construction. For example, 100 already saved
  // plus 25 gives a goal with 125, and the lambda keeps that copy by value.
  write_.start({[goal = goal_.copyWith({.currentAmount = goal_.currentAmount() + *amount})] {
                 return DatabaseService::updateSavingsGoal(goal);
               }},
               "Error adding funds: ");
}

void showAddFundsDialog(const ScreenContext& context, const SavingsGoal& goal) {
  auto* panel = Gtk::manage(new AddFundsPanel(context.modalHost(), goal, context.container().read(baseCurrencyProvider)));
  // The route id only exists once push returns, so the panel is built first and given its route
  // afterwards.
  panel->setRoute(context.modalHost().push(ModalKind::dialog, *panel, {}));
}

}  // namespace vandrelle
