/*
 * Builds the home list of recent transactions: a heading row with a See all button over a glass
 * card holding an AsyncSection. The section follows recentTransactionsProvider. Each rebuild
 * passes the provider's current value to the AsyncSection, which calls buildTiles when data has
 * loaded. A tap reads the accounts provider at tap time and opens the edit sheet only when
 * accounts are shown.
 */
#include "app/screens/home/recent_transactions_list.h"

#include <gtkmm/button.h>

#include "app/shell/page_index.h"
#include "app/providers/providers.h"
#include "app/screens/home/home_look.h"
#include "app/screens/home/shown_value.h"
#include "app/screens/transactions/edit_transaction_sheet.h"
#include "app/widgets/entrance.h"
#include "app/widgets/glass_card.h"
#include "app/widgets/transaction_tile.h"

namespace vandrelle {
namespace {

EntranceMotion tileMotion(std::size_t index) {
  // Each tile's entrance waits 120 ms per index: the first starts at once and the fifth after 480
  // ms.
  return {.delay = std::chrono::milliseconds(120 * index), .duration = std::chrono::milliseconds(300), .slideX = 0.05};
}

}  // namespace

RecentTransactionsList::RecentTransactionsList(const ScreenContext& context)
    : HomeSection(context, 12),
      list_(*Gtk::manage(new AsyncSection<std::vector<Transaction>>(
          [this](const std::vector<Transaction>& transactions) -> Gtk::Widget& { return buildTiles(transactions); }))) {
  set_name("recent_transactions");
  auto* heading = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8));
  heading->pack_start(homeLabel("Recent Transactions", "home-heading"), Gtk::PACK_EXPAND_WIDGET);
  auto* seeAll = Gtk::manage(new Gtk::Button("See all"));
  seeAll->set_name("see_all_button");
  seeAll->get_style_context()->add_class("home-see-all");
  seeAll->set_relief(Gtk::RELIEF_NONE);
  seeAll->set_valign(Gtk::ALIGN_CENTER);
  ProviderContainer& container = context.container();
  seeAll->signal_clicked().connect([&container] { showPageIndex(container, page_index::kBudgeting); });
  heading->pack_end(*seeAll, Gtk::PACK_SHRINK);
  pack_start(*heading, Gtk::PACK_SHRINK);

  auto* card = Gtk::manage(new GlassCard(list_, GlassCard::kDefaultRadius, 8));
  card->set_name("recent_card");
  list_.set_name("recent_list");
  pack_start(*card, Gtk::PACK_SHRINK);
  follow(recentTransactionsProvider);
  showAndBuild(false);
}

void RecentTransactionsList::rebuild() { list_.set(container().read(recentTransactionsProvider)); }

Gtk::Widget& RecentTransactionsList::buildTiles(const std::vector<Transaction>& transactions) {
  auto* tiles = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0));
  // Caps the tiles at kShown, so ten transactions give five tiles and two give two. An empty list
  // gives an empty box.
  for (std::size_t i = 0; i < std::min(kShown, transactions.size()); ++i) {
    auto* tile = Gtk::manage(
        new TransactionTile(transactions[i], [this, transaction = transactions[i]] { onTileTapped(transaction); }));
    tiles->pack_start(*Gtk::manage(new Entrance(*tile, tileMotion(i))), Gtk::PACK_SHRINK);
  }
  // Needed because the tiles are created after the section's own show_all has run.
  tiles->show_all();
  return *tiles;
}

void RecentTransactionsList::onTileTapped(const Transaction& transaction) {
  if (const auto* accounts = shownData(container().read(accountsProvider)))
    showEditTransactionSheet(context(), *accounts, transaction);
}

}  // namespace vandrelle
