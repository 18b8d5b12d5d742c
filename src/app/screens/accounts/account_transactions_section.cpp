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
      accountId_(accountId),
      windows_([this](bool resized) { windowsChanged(resized); }),
      rows_({VirtualList::Kind{.make = [] { return row(); },
                               .bind = [this](Gtk::Widget& row, std::size_t index) { bindRow(row, index); }}}) {
  set_name("transactions_section");
  rows_.set_name("transaction_rows");
  rows_.set_no_show_all(true);
  pack_start(rows_, Gtk::PACK_SHRINK);
  show_all();

  firstWatch_ = context.container().watch(firstAccountTransactionsProvider(accountId_), [this] { firstRowsChanged(); });
  firstRowsChanged();
}

// The keys are asked for once the newest rows have come: a read of the keys
// queued beside them would otherwise hold them back whenever they give way.
void AccountTransactionsSection::firstRowsChanged() {
  const auto& newest = context_.container().read(firstAccountTransactionsProvider(accountId_));
  if (!keysWatch_.connected() && !newest.isLoading() && (newest.hasValue() || newest.hasError())) {
    keysWatch_ = context_.container().watch(accountTransactionKeysProvider(accountId_), [this] { keysChanged(); });
    return keysChanged();
  }
  show(false);
}

AccountTransactionsSection::~AccountTransactionsSection() = default;

void AccountTransactionsSection::keysChanged() {
  const auto& keys = context_.container().read(accountTransactionKeysProvider(accountId_));
  if (keys.hasValue() && !keys.isLoading()) {
    const auto listed = keys.sharedValue();
    windows_.setKeys(std::shared_ptr<const TransactionWindows::Keys>(listed, &listed->keys), inView());
  }
  show(false);
}

void AccountTransactionsSection::windowsChanged(bool resized) {
  if (!resized) return rows_.rebindBuilt();
  firstWatch_ = {};  // the keys are in place: the newest rows are not shown again
  show(true);
  returnFreedMemorySoon();  // the rows it replaced leave no room behind
}

// The keys once they are in place; until then the newest rows, or the
// keys' own error.
void AccountTransactionsSection::show(bool newRows) {
  ProviderContainer& container = context_.container();
  const auto& keys = container.read(accountTransactionKeysProvider(accountId_));
  std::size_t count = 0;
  bool listed = false;
  if (windows_.hasKeys()) {
    listed = showFace(keys);
    count = windows_.size();
  } else {
    const auto& newest = container.read(firstAccountTransactionsProvider(accountId_));
    listed = keys.hasError() ? showFace(keys) : showFace(newest);
    count = listed && newest.hasValue() ? newest.value().size() : 0;
    newRows = true;  // the newest rows, borrowed from their provider, may have changed
  }
  if (!listed) count = 0;
  rows_.set_visible(listed);
  if (newRows || rows_.rowCount() != count) rows_.setRows(std::vector<int>(count, 0));
}

const Transaction* AccountTransactionsSection::transactionAt(std::size_t index) {
  if (windows_.hasKeys()) return windows_.at(index);
  const auto* newest = context_.container().read(firstAccountTransactionsProvider(accountId_)).valueOrNull();
  return newest && index < newest->size() ? &(*newest)[index] : nullptr;
}

void AccountTransactionsSection::bindRow(Gtk::Widget& row, std::size_t index) {
  auto& entrance = static_cast<Entrance&>(row);
  entrance.setDelay(account_detail::rowFadeDelay(index));
  auto& tile = static_cast<TransactionTile&>(*entrance.get_child());
  const Transaction* shown = transactionAt(index);
  if (!shown) return tile.setTransaction(Transaction({}), [] {});  // blank until its window is read
  tile.setTransaction(*shown, [this, transaction = *shown] {
    const auto* accounts = context_.container().read(accountsProvider).valueOrNull();
    showEditTransactionSheet(context_, accounts ? *accounts : std::vector<Account>{}, transaction);
  });
}

TransactionWindows::View AccountTransactionsSection::inView() const {
  return {rows_.firstBuilt(), rows_.endBuilt()};
}

}  // namespace vandrelle
