#pragma once

#include <functional>
#include <future>
#include <string>
#include <vector>

#include "app/models/account.h"
#include "app/screens/net_worth/account_tile.h"
#include "app/screens/net_worth/add_account_sheet.h"
#include "app/screens/net_worth/net_worth_screen.h"
#include "tests/support/screen_world.h"

namespace vandrelle::testkit {

// A screen world showing the net-worth page, with the moves a person makes
// on it and reads of what the store holds.
class NetWorthPageTest : public ScreenWorldTest {
 protected:
  NetWorthScreen& showPage(int width = ScreenWorld::kDefaultWidth);
  // Presses a tab's pill and waits for its view.
  void selectTab(int tab);

  // Presses "+" and waits until the sheet is up.
  AddAccountPanel& openSheet();
  // Types the texts and picks the menu entries by their shown text.
  static void fill(AddAccountPanel& sheet, const std::string& name, const std::string& institution,
                   const std::string& typeText = "Checking (Bank Account)", const std::string& currency = "EUR");
  // Presses "Create" and waits until the sheet has closed or its write has ended.
  void create(AddAccountPanel& sheet);
  bool sheetOpen() { return world_.modalHost().depth() > 0; }

  std::vector<AccountTile*> tiles();
  bool waitForTiles(std::size_t count);
  AccountTile& tileOf(const std::string& accountId);

  // Presses a tile's delete button and waits for the confirmation.
  Gtk::Widget& askToDelete(const std::string& accountId);

  std::vector<Account> storedAccounts();
  std::int64_t countRows(const std::string& sql);
  // Runs `sql` on the store's own connection.
  void execute(const std::string& sql);
  // Holds the SQL worker until the returned promise is set: every read waits.
  std::promise<void> holdTheStore();

  NetWorthScreen* page_ = nullptr;
};

}  // namespace vandrelle::testkit
