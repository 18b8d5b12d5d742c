#pragma once

#include "app/widgets/tabbed_page.h"

namespace vandrelle {

class ScreenContext;

// The net-worth page (shell page 2), in one vertically scrolling column at
// most 1200 wide and centred: the title "Net Worth" fading in over 400 ms,
// the line "See everything you own and owe, plus how your investments are
// allocated.", the pills "Accounts", "Allocation", "Projections" (at most
// 600 wide, centred) and below them the selected tab, the only one built:
// AccountsTab, AllocationTab or ProjectionsTab. Leaving a tab destroys
// its view and what it watches. The selected tab lives as long as the page,
// so each visit opens on Accounts.
//
// The floating "+" ("Add Account") shows only on Accounts and opens the
// add-account sheet.
//
// Named "net_worth_screen"; children "page_title", "net_worth_subtitle",
// "net_worth_tabs" (segments "net_worth_tabs_<index>"),
// "net_worth_tab_content", "floating_add_button".
//
// Threads: main loop only.
class NetWorthScreen : public TabbedPage {
 public:
  enum Tab { kAccounts = 0, kAllocation = 1, kProjections = 2 };

  explicit NetWorthScreen(const ScreenContext& context);

  int selectedTab() const { return tab_; }
  void selectTab(int tab);

 private:
  // Rebuild from state
  void showTab();

  const ScreenContext& context_;
  int tab_ = kAccounts;

};

}  // namespace vandrelle
