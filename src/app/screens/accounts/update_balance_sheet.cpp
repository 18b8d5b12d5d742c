/*
 * Builds the update-balance sheet's body and opens it. showUpdateBalanceSheet wraps the panel in a
 * bottom sheet, pushes it on the modal host and hands the route back. submit checks the text and
 * writes the account through DatabaseService. A success invalidates the providers and closes the
 * route; saving_ and the insensitive button stop a second write while one runs.
 */
#include "app/screens/accounts/update_balance_sheet.h"

#include "app/providers/providers.h"
#include "app/screen_context.h"
#include "app/screens/accounts/balance_update.h"
#include "app/screens/transactions/sheet_failure_log.h"
#include "app/services/ledger/database_service.h"
#include "app/widgets/base_bottom_sheet.h"

namespace vandrelle {
namespace {

constexpr char kTitlePrefix[] = "Update Balance for ";
constexpr char kFailurePrefix[] = "Error updating balance: ";

}  // namespace

// The field's Enter and the Save button both call submit, so the single saving_ guard covers both.
UpdateBalancePanel::UpdateBalancePanel(const ScreenContext& context, Account account)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      context_(context),
      account_(std::move(account)),
      field_("balance", "Current Balance", account_detail::balanceFieldText(account_),
             {.prefix = account_detail::balanceFieldPrefix(account_), .numeric = true, .onSubmit = [this] { submit(); }}),
      save_([this] { submit(); }, "Save Balance") {
  set_name("update_balance_sheet");
  pack_start(field_, Gtk::PACK_SHRINK);
  save_.set_name("save_balance_button");
  save_.set_margin_top(24);
  pack_start(save_, Gtk::PACK_SHRINK);
  show_all();
}

void UpdateBalancePanel::submit() {
  if (saving_) return;  // one write per press, however often Enter comes
  // A refused text returns before saving_ is set, so the user can correct it and press again.
  if (!field_.numberOrRefuse(kNotANumber)) return;
  const auto updated = account_detail::accountWithBalance(account_, field_.text());
  // When accountWithBalance gives nothing, the press does nothing and the button stays usable.
  if (!updated) return;
  saving_ = true;
  save_.set_sensitive(false);
  ProviderContainer& container = context_.container();
  DatabaseService::updateAccount(*updated).then(
      [&container, finish = liveness_.guard([this] { saved(); })] {
        invalidateAll(container);
        finish();
      },
      [takeAnotherPress = liveness_.guard([this] {
         saving_ = false;
         save_.set_sensitive(true);
       })](std::exception_ptr error) {
        logSheetFailure(kFailurePrefix, error);
        takeAnotherPress();
      });
}

void UpdateBalancePanel::saved() {
  saving_ = false;
  // route_ stays empty until setRoute runs; without it the write still happens but the sheet is
  // not closed here.
  if (route_) context_.modalHost().close(*route_);
  route_.reset();
}

void showUpdateBalanceSheet(const ScreenContext& context, const Account& account) {
  auto* panel = Gtk::manage(new UpdateBalancePanel(context, account));
  auto* frame =
      Gtk::manage(new BaseBottomSheet(0, *panel, kTitlePrefix + account.name(), UpdateBalancePanel::kSubtitle));
  // The panel is built before its route exists, so the id from push is handed in afterwards;
  // saved() needs it to close the sheet.
  panel->setRoute(context.modalHost().push(ModalKind::sheet, *frame, [] {}));
}

}  // namespace vandrelle
