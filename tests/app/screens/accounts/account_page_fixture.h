#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/models/account.h"
#include "app/models/investment_holding.h"
#include "app/screens/accounts/account_detail_screen.h"
#include "app/screens/accounts/account_transactions_section.h"
#include "app/widgets/transaction_tile.h"
#include "tests/support/screen_world.h"

namespace vandrelle::testkit {

// A screen world showing the account page, with the moves a person makes on
// it and reads of what it wrote.
class AccountPageTest : public ScreenWorldTest {
 protected:
  // Selects `selected` (none: no account) and shows the page.
  AccountDetailScreen& showPage(const std::optional<std::string>& selected, int width = ScreenWorld::kDefaultWidth,
                                int height = ScreenWorld::kDefaultHeight);
  // Waits until the page shows that account with its section filled in.
  bool waitForAccount(const std::string& id);
  bool waitForText(const std::string& name, const std::string& text);

  Gtk::Widget* find(const std::string& name);
  std::string text(const std::string& name);
  std::vector<Gtk::Widget*> all(const std::string& name);
  // The transaction list of a cash account's page, its row count (none
  // while it is not shown) and the tiles built now, in row order.
  AccountTransactionsSection* transactionsSection();
  std::size_t transactionRows();
  std::vector<TransactionTile*> builtTiles();
  // Presses the floating button and waits for the route it opens.
  Gtk::Widget& pressAction();
  Gtk::Widget& topRoute();
  bool routeOpen() { return world_.modalHost().depth() > 0; }
  // Answers the confirmation dialog shown on top.
  void answerConfirmation(bool confirm);

  std::vector<Account> storedAccounts();
  Account storedAccount(const std::string& id);
  std::vector<InvestmentHolding> holdingsOf(const std::string& accountId);

  static Account account(const std::string& id, const std::string& type, double balance = 0,
                         const std::string& currency = "EUR");
  static InvestmentHolding stock(const std::string& id, const std::string& accountId);
  static InvestmentHolding flat(const std::string& id, const std::string& accountId);

  AccountDetailScreen* page_ = nullptr;
};

}  // namespace vandrelle::testkit
