#include "app/screens/net_worth/accounts_tab.h"

#include "app/page_index.h"
#include "app/providers/providers.h"
#include "app/screen_context.h"
#include "app/screens/net_worth/account_tile.h"
#include "app/screens/transactions/awaited_steps.h"
#include "app/screens/transactions/sheet_failure_log.h"
#include "app/services/ledger/database_service.h"
#include "app/utils/confirmation_dialog.h"
#include "app/widgets/entrance.h"
#include "app/widgets/glass_card.h"
#include "app/widgets/material_icon.h"
#include "app/widgets/responsive_columns.h"
#include "platform/ui/widget_css.h"

namespace vandrelle {
namespace {

constexpr std::uint32_t kWalletIcon = 0xE850;  // account_balance_wallet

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
    const EntranceMotion motion{.delay = std::chrono::milliseconds(kTileStaggerMs * index++), .slideY = 0.1};
    columns->append(*Gtk::manage(new Entrance(*tile, motion)));
  }
  columns->show_all();
  return *columns;
}

Gtk::Widget& AccountsTab::emptyCard() {
  auto* card = Gtk::manage(new GlassCard(GlassCard::kDefaultRadius, 32, 8));
  card->set_name("accounts_empty_card");
  auto* icon = Gtk::manage(new MaterialIcon(kWalletIcon, 56));
  addWidgetCss(*icon, "color: alpha(@vd_textSecondary, 0.5);");
  auto* title = Gtk::manage(new Gtk::Label(kEmptyTitle));
  title->set_name("accounts_empty_title");
  addWidgetCss(*title, "font-size: 16px; color: @vd_textPrimary;");
  auto* hint = Gtk::manage(new Gtk::Label(kEmptyHint));
  hint->set_name("accounts_empty_hint");
  hint->set_line_wrap(true);
  hint->set_justify(Gtk::JUSTIFY_CENTER);
  addWidgetCss(*hint, "font-size: 13px; color: @vd_textSecondary;");
  card->pack_start(*icon, Gtk::PACK_SHRINK);
  card->pack_start(*title, Gtk::PACK_SHRINK);
  card->pack_start(*hint, Gtk::PACK_SHRINK);
  card->show_all();
  return *card;
}

void AccountsTab::open(const Account& account) {
  ProviderContainer& container = context_.container();
  selectedAccountIdProvider.notifierIn(container).setState(account.id());
  showPageIndex(container, page_index::kAccountDetail);
}

void AccountsTab::confirmDelete(const Account& account) {
  ProviderContainer& container = context_.container();
  showConfirmationDialog(context_.modalHost(), deleteMessage(account.name()), kDeleteTitle)
      .then([&container, id = account.id()](bool confirmed) {
        if (!confirmed) return;
        runAwaitedSteps({[id] { return DatabaseService::deleteAccount(id); }},
                        [&container] { invalidateAll(container); },
                        [](std::exception_ptr error) { logSheetFailure("Error deleting account: ", error); });
      });
}

}  // namespace vandrelle
