/*
 * Shows a list of month headers and transaction tiles, fed either by a borrowed vector of
 * transactions or by a keyed list read one row at a time. `set` and `setKeyed` each rebuild
 * `rows_` with transactionListRows and hand the VirtualList one kind per row through `showRows`.
 * The VirtualList builds widgets only for rows in view and binds each by its row index. A tile is
 * bound through `transactionAt`, which turns a row into a transaction index and reads either the
 * borrowed vector or `rowAt_`; each setter clears the other source.
 */
#include "app/screens/budgeting/transaction_list_section.h"

#include <gtkmm/separator.h>

#include "app/widgets/transaction_tile.h"
#include "platform/ui/hand_cursor.h"
#include "platform/ui/widget_css.h"

namespace vandrelle {
namespace {

// These are the kind numbers given to VirtualList in `showRows`; they are kept in step with the
// order of the two kinds passed to `list_` in the constructor, header first.
enum RowKind { kMonthHeader = 0, kTransaction = 1 };

// "March 2026" in bold, then a rule to the end of the line.
class MonthHeaderRow : public Gtk::Box {
 public:
  MonthHeaderRow() : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 12) {
    get_style_context()->add_class("month-header");
    title_.set_name("month_header");
    title_.set_xalign(0);
    rule_.set_valign(Gtk::ALIGN_CENTER);
    pack_start(title_, Gtk::PACK_SHRINK);
    pack_start(rule_, Gtk::PACK_EXPAND_WIDGET);
    show_all();
  }

  void setMonth(const CalendarMonth& month) { title_.set_text(monthHeaderText(month)); }

 private:
  Gtk::Label title_;
  Gtk::Separator rule_{Gtk::ORIENTATION_HORIZONTAL};
};

}  // namespace

TransactionListSection::TransactionListSection(std::function<void(const Transaction&)> onOpen)
    : onOpen_(std::move(onOpen)),
      empty_("No transactions found"),
      list_({
          VirtualList::kindOf<MonthHeaderRow>([] { return new MonthHeaderRow(); },
                                              [this](MonthHeaderRow& row, std::size_t index) {
                                                // The dereference relies on this row having a
                                                // header: `showRows` marks a row as kMonthHeader
                                                // only when its `header` is set.
                                                row.setMonth(*rows_[index].header);
                                              }),
          VirtualList::kindOf<TransactionTile>(
              [] {
                auto* tile = new TransactionTile(Transaction({}));  // bound before it shows
                showHandCursor(*tile);
                return tile;
              },
              [this](TransactionTile& tile, std::size_t index) {
                const Transaction& shown = transactionAt(index);
                // An empty id marks a row not read yet (the placeholder from `transactionAt`); its
                // tile gets a tap that does nothing.
                if (shown.id().empty()) return tile.setTransaction(shown, [] {});  // blank until it is read
                // The lambda holds its own copy of the transaction, so a tap opens what the tile
                // shows even after the source list has changed.
                tile.setTransaction(shown, [this, transaction = shown] { onOpen_(transaction); });
              }),
      }) {
  set_name("transaction_list_section");
  centreError();
  empty_.set_name("transactions_empty");
  empty_.set_margin_top(32);
  empty_.set_margin_bottom(32);
  addWidgetCss(empty_, "color: @vd_textSecondary;");
  list_.set_name("transaction_list");
  content_.set_margin_bottom(kSpaceBelow);
  content_.pack_start(empty_, Gtk::PACK_SHRINK);
  content_.pack_start(list_, Gtk::PACK_SHRINK);
  showContent(content_);
  // Until the first `set` or `setKeyed`, the section shows its spinner.
  showLoading();
}

// `row` indexes `rows_`, headers included. With rows [March header, tx 0, tx 1, February header,
// tx 2], row 4 reads transaction 2.
const Transaction& TransactionListSection::transactionAt(std::size_t row) {
  // One shared blank transaction with an empty id stands for every row the keyed source has not
  // read yet.
  static const Transaction kNotReadYet({});
  const std::size_t index = rows_[row].transaction;
  // A plain list indexes the borrowed vector, which must still be the one given to the last `set`.
  if (!rowAt_) return (*transactions_)[index];
  const Transaction* read = rowAt_(index);
  return read ? *read : kNotReadYet;
}

// Skips headers among the built rows and keeps the first and one-past-last transaction index. With
// rows [March header, tx 0, tx 1, February header, tx 2] and rows 2 to 4 built, the result is {1,
// 3}. With no transaction built, it is {0, 0}. The loop also stops at `rows_.size()`, in case the
// built range still covers rows that a shorter list no longer has.
std::pair<std::size_t, std::size_t> TransactionListSection::transactionsBuilt() const {
  std::pair<std::size_t, std::size_t> built{0, 0};
  bool any = false;
  for (std::size_t row = list_.firstBuilt(); row < list_.endBuilt() && row < rows_.size(); ++row) {
    if (rows_[row].header) continue;
    if (!any) built.first = rows_[row].transaction;
    built.second = rows_[row].transaction + 1;
    any = true;
  }
  return built;
}

void TransactionListSection::set(const AsyncValue<std::vector<Transaction>>& value) {
  // The error is checked before the value, so a failed load shows the error even if a value is
  // also present.
  if (value.hasError()) return showError(value.error());
  if (!value.hasValue()) return showLoading();
  transactions_ = &value.value();
  // Clearing `rowAt_` points `transactionAt` back at the borrowed vector.
  rowAt_ = nullptr;
  rows_ = transactionListRows(*transactions_);
  showRows(transactions_->size());
}

void TransactionListSection::setKeyed(const std::vector<std::int32_t>& months,
                                      std::function<const Transaction*(std::size_t)> rowAt) {
  // Clearing the vector pointer leaves `rowAt_` as the only source for tiles.
  transactions_ = nullptr;
  rowAt_ = std::move(rowAt);
  rows_ = transactionListRows(months);
  showRows(months.size());
}

void TransactionListSection::showRows(std::size_t count) {
  std::vector<int> kinds;
  kinds.reserve(rows_.size());
  for (const auto& row : rows_) kinds.push_back(row.header ? kMonthHeader : kTransaction);
  list_.setRows(std::move(kinds));
  // `count` counts transactions, not rows, so the empty text shows only when there are no
  // transactions at all.
  empty_.set_visible(count == 0);
  list_.set_visible(count != 0);
  showKeptContent();
}

}  // namespace vandrelle
