#pragma once

#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/providers/keyed_transaction_list.h"
#include "app/providers/providers.h"
#include "app/screens/budgeting/filter_chip_button.h"
#include "app/screens/budgeting/scrollable_chip_row.h"
#include "app/screens/budgeting/transaction_date_choice.h"
#include "app/screens/budgeting/transaction_filter_chips.h"
#include "app/screens/budgeting/transaction_list_section.h"
#include "app/widgets/material_icon.h"
#include "platform/state/scoped_connection.h"

namespace vandrelle {

class ScreenContext;

// The budgeting page's Transactions tab: the transactions of every account,
// newest first under month headers, narrowed by a search, a date window and
// three rows of chips; a tap on a row opens the edit sheet. Every change of
// search, window or chip makes a new TransactionFilters record, and the list
// shows its newest rows (`firstTransactionsProvider`), then holds the keys
// of its whole list (`transactionKeysProvider`, which follows later writes
// too) and reads the rows it shows in windows (KeyedTransactionList), so
// what the tab holds follows what it shows, not the store's size. The tab
// writes nothing.
//
// From top to bottom:
// - the search field "Search transactions..." (each keystroke, untrimmed,
//   is the new search);
// - the date row: "Recent", a divider, the year between its arrows, "All "
//   and the year, "Jan" to "Dec" (TransactionDateChoice);
// - once the account and category counts and the accounts have values, the
//   chip rows (transaction_filter_chips.h): account, recurring and amount;
//   expense categories; income categories;
// - the list (TransactionListSection), in the page's own scroll.
// Its state starts afresh with every tab: no search, no chip, the Recent
// window of now.
//
// Named "transactions_tab"; children "transaction_search", "date_row"
// (with "date_recent", "year_back", "year_label", "year_forward",
// "date_all_year", "date_month_<1..12>"), "filter_chip_rows" with
// "main_chips", "expense_chips", "income_chips" (chips "filter_chip"), and
// the list section.
// Threads: main loop only.
class TransactionsTab : public Gtk::Box {
 public:
  explicit TransactionsTab(const ScreenContext& context);

  // The record the list shows now, and the date row's choice.
  const TransactionFilters& filters() const { return filters_; }
  const TransactionDateChoice& dateChoice() const { return date_; }
  TransactionListSection& listSection() { return list_; }
  // Whether the list shows the whole list of the record (its keys in place,
  // or their error), not only its newest rows.
  bool showsWholeList() { return listFollow_->keyed() || listFollow_->error(); }

 private:
  enum ChipRow { kMainRow = 0, kExpenseRow = 1, kIncomeRow = 2 };

  // Signal handlers
  void onSearchChanged();
  void chooseDate(const TransactionDateChoice& choice);
  void onChipTapped(ChipRow row, std::size_t position);
  void openTransaction(const Transaction& transaction);

  // Rebuild from state
  void setFilters(TransactionFilters filters);
  void showList(bool newRows);
  void showDateRow();
  void showChipRows();
  std::vector<FilterChip> chipsOf(ChipRow row) const;
  bool chipDataReady() const;
  ScrollableChipRow& chipRow(ChipRow row);

  void buildSearchField();
  void buildDateRow();

  const ScreenContext& context_;
  std::string searchText_;
  TransactionFilters filters_;
  TransactionDateChoice date_;

  // Widgets
  Gtk::Box searchBox_{Gtk::ORIENTATION_HORIZONTAL, 8};
  MaterialIcon searchIcon_;
  Gtk::Entry search_;
  ScrollableChipRow dateRow_{"date_row"};
  // Managed by the date row.
  FilterChipButton* recent_ = nullptr;
  IconButton* yearBack_ = nullptr;
  Gtk::Label* year_ = nullptr;
  IconButton* yearForward_ = nullptr;
  FilterChipButton* allYear_ = nullptr;
  std::array<FilterChipButton*, 12> months_{};
  Gtk::Box chipRows_{Gtk::ORIENTATION_VERTICAL, 8};
  ScrollableChipRow mainChips_{"main_chips"};
  ScrollableChipRow expenseChips_{"expense_chips"};
  ScrollableChipRow incomeChips_{"income_chips"};
  std::array<std::vector<std::string>, 3> chipLabels_;  // what each row's chips show
  TransactionListSection list_;

  using Listed = KeyedTransactionList<decltype(firstTransactionsProvider(TransactionFilters())),
                                      decltype(transactionKeysProvider(TransactionFilters()))>;
  std::unique_ptr<Listed> listFollow_;
  ScopedConnection accountCountsWatch_;
  ScopedConnection categoryCountsWatch_;
  ScopedConnection accountsWatch_;
  ScopedConnection categoriesWatch_;
};

}  // namespace vandrelle
