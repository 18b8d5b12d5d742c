#pragma once

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include <memory>
#include <optional>

#include "app/models/account.h"
#include "app/widgets/labeled_text_field.h"
#include "app/widgets/primary_button.h"
#include "platform/async/liveness.h"
#include "platform/ui/modal_host.h"

namespace vandrelle {

class ScreenContext;

// The body of the update-balance sheet: "Current Balance" (prefixed with the
// account's code, the balance with two decimals to start) and "Save
// Balance". Save, or Enter in the field, reads the text as one number and
// stores the account with that balance, every other field as it was; then
// invalidateAll runs and the sheet closes. A text that is not a number
// changes nothing, stays as typed and marks the field with kNotANumber; a
// failed write is logged and the sheet stays open. One save runs at a time.
//
// Children named "update_balance_sheet", "balance" ("balance_entry",
// "balance_error"), "save_balance_button".
//
// Threads: main loop only.
class UpdateBalancePanel : public Gtk::Box {
 public:
  static constexpr char kSubtitle[] = "Enter the current total outstanding balance.";
  static constexpr char kNotANumber[] = "Enter a number, such as -250.00";

  UpdateBalancePanel(const ScreenContext& context, Account account);

  void setRoute(ModalHost::RouteId route) { route_ = route; }
  void submit();
  bool saving() const { return saving_; }

 private:
  void saved();

  const ScreenContext& context_;
  Account account_;
  bool saving_ = false;
  std::optional<ModalHost::RouteId> route_;

  // Widgets
  LabeledTextField field_;
  PrimaryButton save_;

  Liveness liveness_;
};

// Opens the sheet for `account` and returns at once.
void showUpdateBalanceSheet(const ScreenContext& context, const Account& account);

}  // namespace vandrelle
