/*
 * Builds the Accounts tab: a heading over an AsyncSection whose content buildList rebuilds
 * whenever accountsProvider reports a new state. buildList returns either the empty card or a
 * ResponsiveColumns of AccountTiles, each wrapped in a staggered Entrance. Each tile's callbacks
 * capture a copy of its Account. A tap goes to open, which sets selectedAccountIdProvider before
 * switching page. The delete button goes to confirmDelete, which deletes only when the dialog
 * answers true and then invalidates every provider.
 */
#include "app/screens/net_worth/accounts_tab.h"

#include "app/shell/page_index.h"
#include "app/providers/providers.h"
#include "app/screen_context.h"
#include "app/screens/net_worth/account_tile.h"
#include "app/screens/transactions/awaited_steps.h"
#include "app/screens/transactions/sheet_failure_log.h"
#include "app/services/ledger/database_service.h"
#include "app/utils/confirmation_dialog.h"
#include "app/widgets/empty_state_card.h"
#include "app/widgets/entrance.h"
#include "app/widgets/material_icon.h"
#include "app/widgets/responsive_columns.h"
#include "platform/ui/widget_css.h"

namespace vandrelle {
namespace {


// Styles the given label in place and returns it, so it can be packed in the same expression.
Gtk::Label& headingLabel(Gtk::Label& label) {
  label.set_name("accounts_heading");
  label.set_xalign(0);
  addWidgetCss(label, "font-size: 18px; font-weight: 700; color: @vd_textPrimary;");
  return label;
}

}  // namespace

AccountsTab::AccountsTab(const ScreenContext& context)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 16),
      context_(context),
      heading_("Accounts"),
      list_([this](const std::vector<Account>& accounts) -> Gtk::Widget& { return buildList(accounts); }) {
  set_name("accounts_tab");
  pack_start(headingLabel(heading_), Gtk::PACK_SHRINK);
  list_.set_name("accounts_list");
  pack_start(list_, Gtk::PACK_SHRINK);
  show_all();

  ProviderContainer& container = context.container();
  // The listener is kept in a ScopedConnection member, so it is held only as long as the tab. The
  // explicit read right after it shows the current state without waiting for a change.
  accountsWatch_ = container.listen(accountsProvider,
                                    [this](const AsyncValue<std::vector<Account>>& value) { list_.set(value); });
  list_.set(container.read(accountsProvider));
}

std::string AccountsTab::deleteMessage(const std::string& name) {
  return "Are you sure you want to delete " + name + "? All transactions and holdings will be deleted.";
}

Gtk::Widget& AccountsTab::buildList(const std::vector<Account>& accounts) {
  if (accounts.empty()) return emptyCard();
  auto* columns = Gtk::manage(new ResponsiveColumns(kTwoColumnsAbove, kTileGap));
  columns->set_name("accounts_columns");
  int index = 0;
  for (const auto& account : accounts) {
    // The tiles live inside this tab, so their taps never outlive it.
    auto* tile = Gtk::manage(
        new AccountTile(account, [this, account] { open(account); }, [this, account] { confirmDelete(account); }));
    // The delay grows by kTileStaggerMs for each tile: the third tile (index 2) waits 160 ms.
    const EntranceMotion motion{.delay = std::chrono::milliseconds(kTileStaggerMs * index++), .slideY = 0.1};
    columns->append(*Gtk::manage(new Entrance(*tile, motion)));
  }
  columns->show_all();
  return *columns;
}

Gtk::Widget& AccountsTab::emptyCard() {
  return *Gtk::manage(new EmptyStateCard({.name = "accounts_empty",
                                          .icon = MaterialIcon::kWallet,
                                          .iconSize = 56,
                                          .iconOpacity = 0.5,
                                          .title = kEmptyTitle,
                                          .titleWeight = 400,
                                          .hint = kEmptyHint,
                                          .hintSize = 13}));
}

void AccountsTab::open(const Account& account) {
  ProviderContainer& container = context_.container();
  // The id is set before the page changes, so the account page is shown with its account already
  // selected.
  selectedAccountIdProvider.notifierIn(container).setState(account.id());
  showPageIndex(container, page_index::kAccountDetail);
}

void AccountsTab::confirmDelete(const Account& account) {
  ProviderContainer& container = context_.container();
  showConfirmationDialog(context_.modalHost(), deleteMessage(account.name()), kDeleteTitle)
      .then([&container, id = account.id()](bool confirmed) {
        if (!confirmed) return;
        // invalidateAll runs only after the delete step succeeds. A failure goes to the log
        // handler instead and leaves the providers untouched.
        runAwaitedSteps({[id] { return DatabaseService::deleteAccount(id); }},
                        [&container] { invalidateAll(container); },
                        [](std::exception_ptr error) { logSheetFailure("Error deleting account: ", error); });
      });
}

}  // namespace vandrelle
