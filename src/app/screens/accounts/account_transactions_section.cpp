#include "app/screens/accounts/account_transactions_section.h"

#include "app/providers/providers.h"
#include "app/screen_context.h"
#include "app/screens/accounts/row_fade.h"
#include "app/screens/transactions/edit_transaction_sheet.h"
#include "app/widgets/entrance.h"
#include "app/widgets/transaction_tile.h"
#include "platform/async/error_message.h"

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
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12),
      context_(context),
      caption_("Transactions"),
      rows_({VirtualList::Kind{.make = [] { return row(); },
                               .bind = [this](Gtk::Widget& row, std::size_t index) { bindRow(row, index); }}}) {
  set_name("transactions_section");
  caption_.set_name("section_caption");
  caption_.get_style_context()->add_class("account-section-caption");
  caption_.set_xalign(0);
  pack_start(caption_, Gtk::PACK_SHRINK);
  spinner_.set_name("section_spinner");
  spinner_.set_size_request(32, 32);
  spinner_.set_halign(Gtk::ALIGN_CENTER);
  error_.set_name("section_error");
  error_.get_style_context()->add_class("account-note");
  error_.set_line_wrap(true);
  error_.set_justify(Gtk::JUSTIFY_CENTER);
  rows_.set_name("transaction_rows");
  for (Gtk::Widget* part : std::initializer_list<Gtk::Widget*>{&spinner_, &error_, &rows_}) {
    part->set_no_show_all(true);
    pack_start(*part, Gtk::PACK_SHRINK);
  }
  show_all();

  ProviderContainer& container = context.container();
  const auto transactions = accountTransactionsProvider(accountId);
  transactionsWatch_ = container.listen(
      transactions, [this](const AsyncValue<std::vector<Transaction>>& value) { show(value); });
  show(container.read(transactions));
}

AccountTransactionsSection::~AccountTransactionsSection() { transactionsWatch_.disconnect(); }

void AccountTransactionsSection::show(const AsyncValue<std::vector<Transaction>>& transactions) {
  const bool failed = transactions.hasError() && !transactions.isLoading();
  const bool waiting = !transactions.hasValue() && !failed;
  spinner_.set_visible(waiting);
  if (waiting) {
    spinner_.start();
  } else {
    spinner_.stop();
  }
  error_.set_visible(failed);
  if (failed) error_.set_text(errorMessage(transactions.error()));
  rows_.set_visible(!failed && !waiting);
  if (failed || waiting) return;
  transactions_ = transactions.value();
  rows_.setRows(std::vector<int>(transactions_.size(), 0));
}

void AccountTransactionsSection::bindRow(Gtk::Widget& row, std::size_t index) {
  auto& entrance = static_cast<Entrance&>(row);
  entrance.setDelay(account_detail::rowFadeDelay(index));
  const Transaction& transaction = transactions_.at(index);
  static_cast<TransactionTile&>(*entrance.get_child()).setTransaction(transaction, [this, transaction] {
    const auto* accounts = context_.container().read(accountsProvider).valueOrNull();
    showEditTransactionSheet(context_, accounts ? *accounts : std::vector<Account>{}, transaction);
  });
}

}  // namespace vandrelle
