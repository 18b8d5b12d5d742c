/*
 * Shows one account's transactions as a virtual list. Listed, a KeyedTransactionList, follows the
 * two providers and calls show when its rows change; show lets the base class pick the spinner or
 * error and sizes the VirtualList to the list's length, and bindRow fills each built row from the
 * list by index. The view callback reports the range of built rows, firstBuilt to endBuilt, to
 * Listed.
 */
#include "app/screens/accounts/account_transactions_section.h"

#include "app/providers/providers.h"
#include "app/providers/released_memory.h"
#include "app/screen_context.h"
#include "app/screens/accounts/row_fade.h"
#include "app/screens/transactions/edit_transaction_sheet.h"
#include "app/widgets/entrance.h"
#include "app/widgets/transaction_tile.h"

namespace vandrelle {
namespace {

// A row: a tile in its entrance, the gap to the next row below it.
Gtk::Widget* row() {
  // Each row starts with an empty transaction; bindRow replaces it once the row has an index.
  auto* tile = Gtk::manage(new TransactionTile(Transaction({})));
  auto* entrance = new Entrance(*tile, EntranceMotion{.duration = account_detail::kRowFade});
  entrance->set_margin_bottom(AccountTransactionsSection::kRowGap);
  entrance->show_all();
  return entrance;
}

}  // namespace

AccountTransactionsSection::AccountTransactionsSection(const ScreenContext& context, const std::string& accountId)
    : AccountListSection("Transactions"),
      context_(context),
      rows_({VirtualList::Kind{.make = [] { return row(); },
                               .bind = [this](Gtk::Widget& row, std::size_t index) { bindRow(row, index); }}}) {
  set_name("transactions_section");
  rows_.set_name("transaction_rows");
  rows_.set_no_show_all(true);
  pack_start(rows_, Gtk::PACK_SHRINK);
  show_all();

  // list_ is made after rows_ exists, because its callbacks read rows_ and call show; show(true)
  // then draws the state it starts in.
  list_ = std::make_unique<Listed>(
      context.container(), firstAccountTransactionsProvider(accountId), accountTransactionKeysProvider(accountId),
      [this] { return TransactionWindows::View{rows_.firstBuilt(), rows_.endBuilt()}; },
      [this](bool newRows) { show(newRows); });
  show(true);
}

// Resetting list_ first stops its callbacks before rows_, declared after it and so destroyed
// before it, goes away.
AccountTransactionsSection::~AccountTransactionsSection() { list_.reset(); }

void AccountTransactionsSection::show(bool newRows) {
  // Same rows with new data: only the built rows are bound again, and the list keeps its length.
  if (!newRows) return rows_.rebindBuilt();
  const bool listed = showFace(list_->waiting(), list_->error());
  rows_.set_visible(listed);
  // One entry per transaction, all 0, or none while the spinner or error shows.
  rows_.setRows(std::vector<int>(listed ? list_->size() : 0, 0));
  returnFreedMemorySoon();  // the rows it replaced leave no room behind
}

void AccountTransactionsSection::bindRow(Gtk::Widget& row, std::size_t index) {
  auto& entrance = static_cast<Entrance&>(row);
  // The delay follows the index, so the first rows fade in one after another.
  entrance.setDelay(account_detail::rowFadeDelay(index));
  auto& tile = static_cast<TransactionTile&>(*entrance.get_child());
  const Transaction* shown = list_->at(index);
  // A row whose transaction has not been read yet shows blank, with a tap that does nothing.
  if (!shown) return tile.setTransaction(Transaction({}), [] {});  // blank until its window is read
  // The tap keeps a copy of the transaction and reads the accounts only when tapped, passing an
  // empty list when they are not loaded.
  tile.setTransaction(*shown, [this, transaction = *shown] {
    const auto* accounts = context_.container().read(accountsProvider).valueOrNull();
    showEditTransactionSheet(context_, accounts ? *accounts : std::vector<Account>{}, transaction);
  });
}

}  // namespace vandrelle
