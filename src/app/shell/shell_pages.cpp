/*
 * Maps page numbers to freshly built screens and maps between pages and the four bar items. build
 * is called by the shell on every switch, highlightedItem picks the bar item lit for a page,
 * pageOfItem picks the page a bar click shows, and backTarget gives Escape's destination.
 */
#include "app/shell/shell_pages.h"

#include <gtkmm/box.h>

#include <string>

#include "app/shell/page_index.h"
#include "app/screen_context.h"
#include "app/screens/accounts/account_detail_screen.h"
#include "app/screens/bank_link_screen.h"
#include "app/screens/budgeting/budgeting_screen.h"
#include "app/screens/catalogues/asset_classes_screen.h"
#include "app/screens/catalogues/categories_screen.h"
#include "app/screens/home/home_screen.h"
#include "app/screens/more_screen.h"
#include "app/screens/net_worth/net_worth_screen.h"
#include "app/screens/recurring/recurring_screen.h"
#include "app/screens/settings/settings_screen.h"
#include "app/widgets/material_icon.h"

namespace vandrelle::shell_pages {
namespace {

constexpr std::uint32_t kDashboardIcon = 0xE871;

// A styled page with no content, named "empty_page_<index>".
Gtk::Widget& emptyPage(int index) {
  auto* page = Gtk::manage(new Gtk::Box());
  page->set_name("empty_page_" + std::to_string(index));
  page->get_style_context()->add_class("vd-page");
  return *page;
}

}  // namespace

Gtk::Widget& build(int index, const ScreenContext& context) {
  switch (index) {
    case page_index::kHome: return *Gtk::manage(new HomeScreen(context));
    case page_index::kBudgeting: return *Gtk::manage(new BudgetingScreen(context));
    case page_index::kNetWorth: return *Gtk::manage(new NetWorthScreen(context));
    case page_index::kAccountDetail: return *Gtk::manage(new AccountDetailScreen(context));
    case page_index::kMore: return *Gtk::manage(new MoreScreen(context));
    case page_index::kSettings: return *Gtk::manage(new SettingsScreen(context));
    case page_index::kRecurring: return *Gtk::manage(new RecurringScreen(context));
    case page_index::kBankLinking: return *Gtk::manage(new BankLinkScreen(context));
    case page_index::kCategories: return *Gtk::manage(new CategoriesScreen(context));
    case page_index::kAssetClasses: return *Gtk::manage(new AssetClassesScreen(context));
    // Pages 5, 6 and 8 have no case and get an empty page; so does any number outside 0 to 12.
    default: return emptyPage(index);
  }
}

const std::vector<NavigationItem>& navigationItems() {
  // Built once; the order must match kPages in pageOfItem, since an item's position is its number.
  static const std::vector<NavigationItem> kItems = {
      {kDashboardIcon, "Home"}, {MaterialIcon::kPieChart, "Budgeting"}, {MaterialIcon::kWallet, "Net Worth"}, {MaterialIcon::kMoreHorizontal, "More"}};
  return kItems;
}

int highlightedItem(int index) {
  if (index == page_index::kBudgeting) return 1;
  if (index == page_index::kNetWorth) return 2;
  // Pages 6 to 12 light "More": page 9 gives 3. Page 3 and page 5 fall through to 0, and so do
  // negative numbers or 13 and up.
  if (index == page_index::kMore || (index >= 6 && index < page_index::kCount)) return 3;
  return 0;
}

std::optional<int> pageOfItem(int item) {
  static constexpr int kPages[] = {page_index::kHome, page_index::kBudgeting, page_index::kNetWorth,
                                   page_index::kMore};
  // Rejects negative and out-of-range item numbers instead of indexing past kPages.
  if (item < 0 || item >= static_cast<int>(std::size(kPages))) return std::nullopt;
  return kPages[item];
}

// Only pages with a back arrow have a target; the account detail page leads to Net Worth and the
// catalogue and settings pages to More.
std::optional<int> backTarget(int index) {
  switch (index) {
    case page_index::kAccountDetail: return page_index::kNetWorth;
    case page_index::kSettings:
    case page_index::kRecurring:
    case page_index::kBankLinking:
    case page_index::kCategories:
    case page_index::kAssetClasses: return page_index::kMore;
    default: return std::nullopt;
  }
}

}  // namespace vandrelle::shell_pages
