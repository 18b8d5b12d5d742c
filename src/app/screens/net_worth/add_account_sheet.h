#pragma once

#include <gtkmm/box.h>
#include <gtkmm/grid.h>

#include <memory>
#include <optional>
#include <string>

#include "app/screen_context.h"
#include "app/screens/net_worth/new_account_draft.h"
#include "app/widgets/labeled_drop_down.h"
#include "app/widgets/labeled_text_field.h"
#include "app/widgets/primary_button.h"
#include "platform/async/liveness.h"
#include "platform/ui/modal_host.h"

namespace vandrelle {

// The body of the "Add Account" sheet: "Account Name", "Institution", then
// "Type" (three fifths of the width; the five menu texts of
// net_worth::accountTypeChoices, "checking" at first) beside "Currency" (two
// fifths; the 21 codes of Currency::sheetCodes as bare codes, "EUR" at
// first), and "Create".
//
// "Create" (or Enter in a text field) does nothing while the name is empty;
// a name of spaces counts. Otherwise it writes the account of
// net_worth::accountToCreate through insertAccount (the account and a
// "manual" snapshot of this month), runs invalidateAll and closes the sheet
// if it is still open. The account's id is made when the sheet opens, so
// "Create" again after a failed write replaces what that write left instead
// of adding a second account. A failed write leaves the sheet open without
// a message and without invalidateAll; it is logged once.
//
// Children named "add_account", "account_name" / "account_institution"
// (LabeledTextField: "<name>_entry"), "account_type", "account_currency"
// (the drop-downs), "create_account".
//
// Threads: main loop only.
class AddAccountPanel : public Gtk::Box {
 public:
  explicit AddAccountPanel(const ScreenContext& context);

  // The route this panel's sheet was pushed as, which a create closes.
  void setRoute(ModalHost::RouteId route) { route_ = route; }
  void submit();

  const std::string& accountId() const { return accountId_; }
  bool saving() const { return saving_; }
  net_worth::NewAccountDraft draft() const;

 private:
  const ScreenContext& context_;
  const std::string accountId_;
  std::string type_ = "checking";
  std::string currency_ = "EUR";
  std::optional<ModalHost::RouteId> route_;
  bool saving_ = false;

  // Widgets
  LabeledTextField name_;
  LabeledTextField institution_;
  Gtk::Grid menus_;
  LabeledDropDown typeField_;
  LabeledDropDown currencyField_;
  PrimaryButton create_;

  Liveness liveness_;
};

// Opens the add-account sheet over the page, its fields empty, "checking"
// and "EUR".
void showAddAccountSheet(const ScreenContext& context);

}  // namespace vandrelle
