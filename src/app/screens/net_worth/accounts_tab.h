#pragma once

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include <string>
#include <vector>

#include "app/models/account.h"
#include "app/widgets/async_section.h"
#include "platform/state/scoped_connection.h"

namespace vandrelle {

class ResponsiveColumns;
class ScreenContext;

// The net-worth page's list of accounts: the heading "Accounts", then by the
// state of accountsProvider a spinner, "Error: " and the message, a card
// saying "No accounts yet" / "Tap + to add your first account", or one
// AccountTile per account in list order, one per row up to kTwoColumnsAbove
// wide and two per row beyond, kTileGap apart both ways; each tile enters
// kTileStaggerMs × its index after the list is shown, fading in over 400 ms
// while sliding up from 10 % of its height.
//
// A tile's tap selects its account (selectedAccountIdProvider) and then
// shows the account page. Its delete button asks "Delete Account" first;
// only "Delete" deletes the account with its transactions, holdings and
// recurring series (its snapshots stay) and then runs invalidateAll. A failed
// delete is logged once and shows nothing.
//
// Named "accounts_tab"; children "accounts_heading", "accounts_list" (the
// AsyncSection), "accounts_columns", "accounts_empty_card" with
// "accounts_empty_title" and "accounts_empty_hint".
//
// Threads: main loop only.
class AccountsTab : public Gtk::Box {
 public:
  static constexpr int kTwoColumnsAbove = 700;
  static constexpr int kTileGap = 16;
  static constexpr int kTileStaggerMs = 80;
  static constexpr char kEmptyTitle[] = "No accounts yet";
  static constexpr char kEmptyHint[] = "Tap + to add your first account";
  static constexpr char kDeleteTitle[] = "Delete Account";

  explicit AccountsTab(const ScreenContext& context);

  // The confirmation's message for an account of that name.
  static std::string deleteMessage(const std::string& name);

 private:
  // Signal handlers
  void open(const Account& account);
  void confirmDelete(const Account& account);

  // Rebuild from state
  Gtk::Widget& buildList(const std::vector<Account>& accounts);
  Gtk::Widget& emptyCard();

  const ScreenContext& context_;

  // Widgets
  Gtk::Label heading_;
  AsyncSection<std::vector<Account>> list_;

  ScopedConnection accountsWatch_;
};

}  // namespace vandrelle
