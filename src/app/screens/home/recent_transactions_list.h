#pragma once

#include <vector>

#include "app/models/transaction.h"
#include "app/screens/home/home_section.h"
#include "app/widgets/async_section.h"

namespace vandrelle {

// "Recent Transactions" with "See all" (the budgeting page, on whichever tab
// it had), over a glass card of the newest transactions: a spinner while
// they load, "Error: " and the error when they failed, else at most five
// TransactionTiles, newest first, each entering 120 ms × its index after the
// first. A tile opens the edit sheet with the current accounts, and does
// nothing while the accounts load or failed.
//
// Named "recent_transactions"; "see_all_button", "recent_card", tiles
// "transaction_tile".
// Threads: main loop only.
class RecentTransactionsList : public HomeSection {
 public:
  static constexpr std::size_t kShown = 5;

  explicit RecentTransactionsList(const ScreenContext& context);

  AsyncSectionFrame& card() { return list_; }

 private:
  // Signal handlers
  void onTileTapped(const Transaction& transaction);

  // Rebuild from state
  void rebuild() override;
  Gtk::Widget& buildTiles(const std::vector<Transaction>& transactions);

  // Widgets
  AsyncSection<std::vector<Transaction>>& list_;  // managed by its glass card
};

}  // namespace vandrelle
