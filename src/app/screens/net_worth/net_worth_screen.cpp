/*
 * Hosts the net-worth page as a TabbedPage with three tabs and builds a new view each time a tab
 * is shown. selectTab clamps the index, updates the tab choice and calls showTab. showTab shows
 * AccountsTab with an add button, AllocationTab, or ProjectionsTab.
 */
#include "app/screens/net_worth/net_worth_screen.h"

#include "app/screen_context.h"
#include "app/screens/net_worth/accounts_tab.h"
#include "app/screens/net_worth/add_account_sheet.h"
#include "app/screens/net_worth/allocation_tab.h"
#include "app/screens/net_worth/projections_tab.h"

namespace vandrelle {
namespace {

const std::vector<std::string> kNetWorthTabNames = {"Accounts", "Allocation", "Projections"};

// The projections tab's view: built afresh at each visit, so its assumptions start at their defaults.
Gtk::Widget& projectionsView(const ScreenContext& context) { return *Gtk::manage(new ProjectionsTab(context)); }

}  // namespace

NetWorthScreen::NetWorthScreen(const ScreenContext& context)
    : TabbedPage({.name = "net_worth_screen",
                  .title = "Net Worth",
                  .subtitle = "See everything you own and owe, plus how your investments are allocated.",
                  .subtitleName = "net_worth_subtitle",
                  .tabsName = "net_worth_tabs",
                  .tabs = kNetWorthTabNames,
                  .contentName = "net_worth_tab_content"},
                 kAccounts, [this](std::size_t position) { selectTab(static_cast<int>(position)); }),
      context_(context) {
  showTab();
}

void NetWorthScreen::selectTab(int tab) {
  // An out-of-range index snaps to the nearest tab: -1 becomes 0, and 5 becomes 2, the last tab.
  tab_ = std::clamp(tab, 0, static_cast<int>(kNetWorthTabNames.size()) - 1);
  tabs().choice().select(static_cast<std::size_t>(tab_));
  showTab();
}

void NetWorthScreen::showTab() {
  switch (tab_) {
    case kAccounts:
      // Only the Accounts tab gets a floating add button; the other tabs pass nullptr.
      showTabView(*Gtk::manage(new AccountsTab(context_)),
                  Gtk::manage(new FloatingAddButton([this] { showAddAccountSheet(context_); }, "Add Account")));
      return;
    case kAllocation:
      showTabView(*Gtk::manage(new AllocationTab(context_)), nullptr);
      return;
    // Any index other than the first two, including the clamped last one, shows Projections.
    default:
      showTabView(projectionsView(context_), nullptr);
      return;
  }
}

}  // namespace vandrelle
