/*
 * Lists the stops of the screen tour, each a named picture made of a shell page, an optional
 * action that puts a tab, sheet or dialog over it, and, for the account page, the id of the
 * account to choose. Four helpers each build one group of stops, and tourStops joins them once
 * into a static list whose order is the order of the pictures. Actions receive a TourGuide, which
 * gives the screen context and presses controls by name. Every record used comes from tourStore,
 * the same records seedTourStore writes into the ledger.
 */
#include "tests/app/shell/screen_tour_stops.h"

#include "app/screens/accounts/update_balance_sheet.h"
#include "app/screens/auth/auth_screen.h"
#include "app/screens/budgeting/add_funds_dialog.h"
#include "app/screens/budgeting/edit_budget_sheet.h"
#include "app/screens/budgeting/edit_goal_sheet.h"
#include "app/screens/budgeting/new_budget_sheet.h"
#include "app/screens/budgeting/new_goal_sheet.h"
#include "app/screens/catalogues/add_asset_class_dialog.h"
#include "app/screens/catalogues/new_category_sheet.h"
#include "app/screens/holdings/add_holding_sheet.h"
#include "app/screens/net_worth/add_account_sheet.h"
#include "app/screens/net_worth/typed_value_dialog.h"
#include "app/screens/recurring/recurring_sheet.h"
#include "app/screens/settings/authenticator_name_dialog.h"
#include "app/screens/settings/settings_about_dialog.h"
#include "app/screens/snapshots/snapshot_manager_sheet.h"
#include "app/screens/transactions/add_transaction_sheet.h"
#include "app/screens/transactions/edit_transaction_sheet.h"
#include "app/screens/update_offer_dialog.h"
#include "app/shell/page_index.h"
#include "app/utils/confirmation_dialog.h"
#include "app/widgets/currency_picker.h"
#include "app/widgets/date_picker_dialog.h"
#include "platform/clock/iso_date_time.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_world.h"

namespace vandrelle::testkit {
namespace {

using Open = std::function<void(TourGuide&)>;

// Returns an action that presses the named controls one after another; the names are moved into
// the lambda so the action holds its own copy.
Open pressing(std::vector<std::string> names) {
  return [names = std::move(names)](TourGuide& guide) {
    for (const auto& name : names) guide.press(name);
  };
}

// The recurring sheet loads the accounts before it opens; its task ends
// once it is open.
void waitUntilOpen(const Task<void>& opening) { pumpWait(opening); }

// Finds the store's account of that type; TourStore::accountOfType throws when there is none.
const Account& accountOf(const char* type) { return tourStore().accountOfType(type); }

std::vector<TourStop> homeAndBudgeting() {
  // The lambdas below capture this reference; it refers to the static store tourStore returns,
  // which lives until the program ends.
  const TourStore& store = tourStore();
  // A stop with an empty action shows its page alone; tabs open by pressing budgeting_tabs_0 to 3,
  // and transactions[1] is the first spending row of the latest month, Groceries at 320.
  return {
      {"home", page_index::kHome, {}},
      {"add_transaction_sheet", page_index::kHome,
       [&store](TourGuide& g) { showAddTransactionSheet(g.context(), store.accounts); }},
      {"edit_transaction_sheet", page_index::kHome,
       [&store](TourGuide& g) { showEditTransactionSheet(g.context(), store.accounts, store.transactions[1]); }},
      {"budgeting_overview", page_index::kBudgeting, pressing({"budgeting_tabs_0"})},
      {"budgeting_budgets", page_index::kBudgeting, pressing({"budgeting_tabs_1"})},
      {"budgeting_transactions", page_index::kBudgeting, pressing({"budgeting_tabs_2"})},
      {"budgeting_goals", page_index::kBudgeting, pressing({"budgeting_tabs_3"})},
      {"new_budget_sheet", page_index::kBudgeting, [](TourGuide& g) { showNewBudgetSheet(g.context()); }},
      {"edit_budget_sheet", page_index::kBudgeting,
       [&store](TourGuide& g) { showEditBudgetSheet(g.context(), store.budgets[0]); }},
      {"new_goal_sheet", page_index::kBudgeting, [](TourGuide& g) { showNewGoalSheet(g.context()); }},
      {"edit_goal_sheet", page_index::kBudgeting,
       [&store](TourGuide& g) { showEditGoalSheet(g.context(), store.goals[0]); }},
      {"add_funds_dialog", page_index::kBudgeting,
       [&store](TourGuide& g) { showAddFundsDialog(g.context(), store.goals[0]); }},
  };
}

// Account stops carry the id of one store account per type, c, s, b, e and l, and the holding and
// snapshot stops use the brokerage b, whose first holding is the ETF.
std::vector<TourStop> netWorthAndAccounts() {
  const TourStore& store = tourStore();
  return {
      {"net_worth_accounts", page_index::kNetWorth, pressing({"net_worth_tabs_0"})},
      {"net_worth_allocation", page_index::kNetWorth, pressing({"net_worth_tabs_1"})},
      {"net_worth_projections", page_index::kNetWorth, pressing({"net_worth_tabs_2"})},
      {"add_account_sheet", page_index::kNetWorth, [](TourGuide& g) { showAddAccountSheet(g.context()); }},
      {"typed_value_dialog", page_index::kNetWorth,
       [](TourGuide& g) {
         (void)showTypedValueDialog(g.context().modalHost(), {.title = "Annual Return", .current = 7, .min = -20, .max = 30});
       }},
      {"account_checking", page_index::kAccountDetail, {}, "c"},
      {"account_savings", page_index::kAccountDetail, {}, "s"},
      {"account_broker", page_index::kAccountDetail, {}, "b"},
      {"account_equity", page_index::kAccountDetail, {}, "e"},
      {"account_credit", page_index::kAccountDetail, {}, "l"},
      {"add_holding_sheet", page_index::kAccountDetail,
       [](TourGuide& g) { showAddHoldingSheet(g.context(), accountOf("broker")); }, "b"},
      {"edit_holding_sheet", page_index::kAccountDetail,
       [&store](TourGuide& g) { showAddHoldingSheet(g.context(), accountOf("broker"), store.holdings[0]); }, "b"},
      {"snapshot_manager_sheet", page_index::kAccountDetail,
       [&store](TourGuide& g) { showManageSnapshotsSheet(g.context(), store.holdings[0]); }, "b"},
      {"snapshot_editor_dialog", page_index::kAccountDetail,
       [&store](TourGuide& g) {
         // The snapshot editor is reached as a user reaches it: open the manager sheet for the
         // first holding, then press its add_snapshot control.
         showManageSnapshotsSheet(g.context(), store.holdings[0]);
         g.press("add_snapshot");
       },
       "b"},
      {"update_balance_sheet", page_index::kAccountDetail,
       [](TourGuide& g) { showUpdateBalanceSheet(g.context(), accountOf("line_of_credit")); }, "l"},
  };
}

// The import and export sheets open by pressing their More tiles; the other dialogs are called
// directly over the Settings page.
std::vector<TourStop> moreAndSettings() {
  return {
      {"more", page_index::kMore, {}},
      {"import_options_sheet", page_index::kMore, pressing({"more_tile_import_csv"})},
      {"export_options_sheet", page_index::kMore, pressing({"more_tile_export_csv"})},
      {"settings", page_index::kSettings, {}},
      {"about_dialog", page_index::kSettings, [](TourGuide& g) { (void)showAboutDialog(g.context().modalHost()); }},
      {"currency_picker", page_index::kSettings,
       [](TourGuide& g) { (void)showCurrencyPicker(g.context(), "EUR"); }},
      {"confirmation_dialog", page_index::kSettings,
       [](TourGuide& g) {
         (void)showConfirmationDialog(g.context().modalHost(), "Are you sure you want to delete this budget?",
                                      "Delete Budget");
       }},
      {"date_picker_dialog", page_index::kSettings,
       [](TourGuide& g) {
         (void)showDatePickerDialog(g.context().modalHost(), ScreenWorld::kNow, localDate(2000, 1, 1),
                                    localDate(2100, 12, 31));
       }},
      {"authenticator_name_dialog", page_index::kSettings,
       [](TourGuide& g) { (void)showAuthenticatorNameDialog(g.context().modalHost()); }},
      {"update_offer_dialog", page_index::kSettings,
       [](TourGuide& g) {
         (void)showUpdateOfferDialog(g.context().modalHost(),
                                     {.latestVersion = "1.4.0", .currentVersion = "1.3.2", .downloadUrl = "http://127.0.0.1/"});
       }},
      {"sign_in_page", page_index::kSettings, [](TourGuide& g) { AuthScreen::open(g.context()); }},
  };
}

// The recurring sheets are waited for because they load the accounts before opening; the edit
// sheet shows series[1], the monthly rent of 1200.
std::vector<TourStop> morePages() {
  return {
      {"savings_goals_page", page_index::kSavingsGoals, {}},
      {"recurring", page_index::kRecurring, {}},
      {"recurring_new_sheet", page_index::kRecurring,
       [](TourGuide& g) { waitUntilOpen(showRecurringDialog(g.context(), std::nullopt)); }},
      {"recurring_edit_sheet", page_index::kRecurring,
       [](TourGuide& g) { waitUntilOpen(showRecurringDialog(g.context(), tourStore().series[1])); }},
      {"bank_linking", page_index::kBankLinking, {}},
      {"categories_income", page_index::kCategories, {}},
      {"categories_expense", page_index::kCategories, pressing({"catalogue_tabs_1"})},
      {"new_category_sheet", page_index::kCategories,
       [](TourGuide& g) { (void)showNewCategorySheet(g.context().modalHost()); }},
      {"asset_classes_assets", page_index::kAssetClasses, {}},
      {"asset_classes_liabilities", page_index::kAssetClasses, pressing({"catalogue_tabs_1"})},
      {"add_asset_class_dialog", page_index::kAssetClasses,
       [](TourGuide& g) { (void)showAddAssetClassDialog(g.context().modalHost(), false); }},
  };
}

}  // namespace

// Built on the first call and kept in a function-local static, so every caller gets the same list
// in the same order.
const std::vector<TourStop>& tourStops() {
  static const std::vector<TourStop> stops = [] {
    std::vector<TourStop> all;
    // Groups are appended in a fixed order: home and budgeting, net worth and accounts, more and
    // settings, then the pages under More.
    for (auto part : {homeAndBudgeting(), netWorthAndAccounts(), moreAndSettings(), morePages()})
      all.insert(all.end(), part.begin(), part.end());
    return all;
  }();
  return stops;
}

}  // namespace vandrelle::testkit
