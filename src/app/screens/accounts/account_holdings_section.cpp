/*
 * Builds and keeps the list of one account's holdings on its page, following
 * investmentHoldingsProvider from construction until destruction. Each list value goes through
 * show, which lets the base class pick the spinner or the error and otherwise hands the list to
 * showRows. showRows filters the list to the account, reuses rows by holding id, builds the rest
 * and puts every row in the provider's order. The row buttons call back into this section: open
 * and history open sheets, and remove goes through confirmDelete, which asks first, deletes
 * through DatabaseService and invalidates the providers, or puts a swiped row back through
 * restore.
 */
#include "app/screens/accounts/account_holdings_section.h"

#include "app/providers/providers.h"
#include "app/screen_context.h"
#include "app/screens/accounts/account_page_choice.h"
#include "app/screens/accounts/row_fade.h"
#include "app/screens/holdings/add_holding_sheet.h"
#include "app/screens/snapshots/snapshot_manager_sheet.h"
#include "app/screens/transactions/sheet_failure_log.h"
#include "app/services/ledger/database_service.h"
#include "app/utils/confirmation_dialog.h"

namespace vandrelle {
namespace {

constexpr char kDeleteFailurePrefix[] = "Error deleting holding: ";

}  // namespace

// The caption is chosen once, from the account's type at construction; setAccount later replaces
// account_ but never the caption.
AccountHoldingsSection::AccountHoldingsSection(const ScreenContext& context, const Account& account)
    : AccountListSection(account_detail::accountGroupOf(account.type()) == account_detail::AccountGroup::liabilities
                             ? "Liabilities"
                             : "Holdings"),
      context_(context),
      account_(account),
      empty_(kEmptyText) {
  set_name("holdings_section");
  empty_.set_name("holdings_empty");
  empty_.get_style_context()->add_class("account-note");
  empty_.set_line_wrap(true);
  empty_.set_xalign(0);
  // No-show-all keeps show_all below from revealing the note or the list, so both start hidden and
  // only show and showRows set their visibility.
  for (Gtk::Widget* part : std::initializer_list<Gtk::Widget*>{&empty_, &list_}) {
    part->set_no_show_all(true);
    pack_start(*part, Gtk::PACK_SHRINK);
  }
  show_all();

  ProviderContainer& container = context.container();
  // The read right after the listen draws the value present now; the listener redraws on each
  // later value until the destructor disconnects it.
  holdingsWatch_ = container.listen(investmentHoldingsProvider,
                                    [this](const AsyncValue<std::vector<InvestmentHolding>>& holdings) {
                                      show(holdings);
                                    });
  show(container.read(investmentHoldingsProvider));
}

// Disconnecting first stops the listener from calling show while the widget members it touches are
// being destroyed, since holdingsWatch_ is declared before them and would outlive them.
AccountHoldingsSection::~AccountHoldingsSection() { holdingsWatch_.disconnect(); }

HoldingRow* AccountHoldingsSection::rowOf(const std::string& holdingId) const {
  const auto found = rows_.find(holdingId);
  return found == rows_.end() ? nullptr : found->second.row;
}

void AccountHoldingsSection::show(const AsyncValue<std::vector<InvestmentHolding>>& holdings) {
  // While the list loads or has failed, both the note and the list hide, so only the base class's
  // spinner or error shows under the caption.
  if (!showFace(holdings)) {
    empty_.hide();
    list_.hide();
    return;
  }
  showRows(holdings.value());
}

void AccountHoldingsSection::showRows(const std::vector<InvestmentHolding>& all) {
  // Only holdings whose accountId matches account_ are kept, in the provider's order.
  std::vector<InvestmentHolding> own;
  for (const auto& holding : all)
    if (holding.accountId() == account_.id()) own.push_back(holding);
  std::map<std::string, Row> kept;
  int position = 0;
  for (const auto& holding : own) {
    auto found = rows_.find(holding.id());
    // A row is reused only when its id already has one and takeIfSameLook finds the same texts;
    // extracting the node moves it into kept, so the sweep below does not remove it.
    if (found != rows_.end() && found->second.row->takeIfSameLook(holding)) {
      kept.insert(rows_.extract(found));
    } else {
      // The callbacks capture this, so open uses account_ as it is when tapped, which setAccount
      // may have changed since the row was built.
      auto* row = Gtk::manage(new HoldingRow(
          holding, {.open = [this](const InvestmentHolding& shown) { showAddHoldingSheet(context_, account_, shown); },
                    .history = [this](const InvestmentHolding& shown) { showManageSnapshotsSheet(context_, shown); },
                    .remove = [this](const InvestmentHolding& shown, HoldingRow&, bool swiped) {
                      confirmDelete(shown, swiped);
                    }}));
      auto entrance = std::make_unique<Entrance>(*row, EntranceMotion{.duration = account_detail::kRowFade});
      // A holding whose look changed has its old entrance removed now, so its id can hold the new
      // row.
      if (found != rows_.end()) {
        list_.remove(*found->second.entrance);
        rows_.erase(found);
      }
      list_.pack_start(*entrance, Gtk::PACK_SHRINK);
      entrance->show_all();
      kept[holding.id()] = Row{std::move(entrance), row};
    }
    // Each kept or new row moves to its index in the filtered order; e.g. holdings B then A, with
    // A reused and B new: B goes to 0, A to 1.
    list_.reorder_child(*kept.at(holding.id()).entrance, position++);
  }
  // Whatever is left in rows_ has no holding in the new list, so its entrance leaves the box;
  // assigning kept then frees those entrances.
  for (auto& [id, gone] : rows_) list_.remove(*gone.entrance);
  rows_ = std::move(kept);
  // The note and the list never show together: the note shows only when the account has no
  // holdings.
  empty_.set_visible(rows_.empty());
  list_.set_visible(!rows_.empty());
}

void AccountHoldingsSection::confirmDelete(const InvestmentHolding& holding, bool swiped) {
  ProviderContainer& container = context_.container();
  // The put-back is wrapped by liveness_.guard because it runs later, from the dialog's and the
  // delete's callbacks; it restores only a swiped row, as a button press never slid one away.
  const auto putBack = liveness_.guard([this, swiped, id = holding.id()] {
    if (swiped) restore(id);
  });
  showConfirmationDialog(context_.modalHost(), "Are you sure you want to delete " + holding.name() + "?",
                         kDeleteTitle)
      .then([&container, putBack, id = holding.id()](bool confirmed) {
        if (!confirmed) return putBack();
        // No row is removed here: on success the providers are invalidated and the row goes when a
        // new list reaches showRows; on failure the error is logged with kDeleteFailurePrefix and
        // a swiped row returns.
        DatabaseService::deleteInvestmentHolding(id).then([&container] { invalidateAll(container); },
                                                          [putBack](std::exception_ptr error) {
                                                            logSheetFailure(kDeleteFailurePrefix, error);
                                                            putBack();
                                                          });
      });
}

void AccountHoldingsSection::restore(const std::string& holdingId) {
  // An id with no row now, e.g. one dropped by a newer list while the dialog was open, gives null
  // and nothing is restored.
  if (HoldingRow* row = rowOf(holdingId)) row->restore();
}

}  // namespace vandrelle
