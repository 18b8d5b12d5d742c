/*
 * Exercises account deletion from the settings screen: two confirmation dialogs, one call to the
 * delete-account backend function, then the clearing of ledger tables, user preferences, the
 * session and per-user sync files. SetUp fixes the clock, resets storage, exchange rates, the
 * database and custom categories, and connects to a dev backend whose session must already be
 * signed in. It then fills every ledger table, the price cache and a fixed set of preferences.
 * kLedgerTables and kPreferences state what a deletion must clear or keep, and the helpers drive
 * the dialogs through the modal host. Calls to the function are counted from the dev backend's
 * request log.
 */
#include "app/screens/settings/settings_account_deletion.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/widgets/theme_host.h"
#include "app/database/asset_price_cache_table.h"
#include "app/database/linked_accounts_table.h"
#include "app/models/category.h"
#include "app/providers/category_provider.h"
#include "app/providers/exchange_rate_provider.h"
#include "app/providers/starred_currencies_provider.h"
#include "app/screens/settings/settings_screen.h"
#include "app/services/app_storage.h"
#include "app/services/cloud/auth_service.h"
#include "app/services/cloud/backend_setup.h"
#include "app/services/ledger/database_service.h"
#include "app/services/market/exchange_rate_service.h"
#include "app/services/preference_keys.h"
#include "platform/backend/backend_client.h"
#include "platform/clock/iso_date_time.h"
#include "platform/files/application_support.h"
#include "platform/ui/widget_finder.h"
#include "tests/support/local_http_server.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/scoped_environment_variable.h"
#include "tests/support/destruction_watch.h"
#include "tests/support/screen_test.h"
#include "tests/support/temp_data_home.h"
#include "tests/support/test_dev_backend.h"
#include "tests/support/test_screen_context.h"

namespace vandrelle {
namespace {

using testkit::pumpUntil;
using testkit::pumpWait;
namespace keys = preference_keys;
namespace texts = account_deletion_texts;

// fillStore puts a row in each of these tables. A successful deletion must empty all of them, and
// every other outcome must leave rows in each.
const std::vector<std::string> kLedgerTables = {
    "accounts",        "transactions",      "recurring_transactions", "investment_holdings", "budgets",
    "savings_goals",   "account_snapshots", "holding_snapshots",      "linked_accounts"};

// The preferences a user's store holds, and whether deleting the account keeps each.
const std::vector<std::pair<std::string, bool>> kPreferences = {
    {keys::kUserBaseCurrency, false},
    {keys::kUserCustomCategories, false},
    {std::string(keys::kUserCustomCategories) + "_unreadable", false},
    {keys::kUserDeletedDefaultCategories, false},
    {keys::kUserCustomAssetClasses, false},
    {keys::kUserStarredCurrencies, false},
    {keys::kUserCategorizationRules, false},
    {keys::kLastTransactionAccountId, false},
    {keys::kSyncPaused, false},
    {keys::kExchangeRatesBase, false},
    {keys::goalConfigKey("goal-1"), false},
    {keys::syncStateBaseHashKey("user-1"), false},
    {keys::kThemeMode, true},
    {keys::kBiometricEnabled, true},
    {keys::kDismissedUpdateVersion, true},
    {"another_components_key", true},
    {"another_components_key_unreadable", true},
};

// Custom categories get a one-category list whose name the fixture checks after loading. Starred
// currencies, base currency, theme and biometric flag get values that providers or assertions
// read. Every other key, including the "_unreadable" ones, gets "[]".
std::string storedValue(const std::string& key) {
  if (key == keys::kUserCustomCategories)
    return R"([{"id":"custom_old","name":"Old Hobby","iconCodePoint":58826,"iconFontFamily":"MaterialIcons",)"
           R"("colorValue":4279383126,"isInvestment":false,"isIncome":false}])";
  if (key == keys::kUserStarredCurrencies) return R"(["CHF"])";
  if (key == keys::kUserBaseCurrency) return "USD";
  if (key == keys::kThemeMode) return "ThemeMode.dark";
  if (key == keys::kBiometricEnabled) return "true";
  return "[]";
}

class AccountDeletionFlowTest : public testkit::ScreenTest {
 protected:
  // Singletons are reset before AppStorage::init so init reads an empty store. The backend client
  // is set up before ensureInitialized, which must leave a signed-in session. fillStore runs last,
  // once storage and the session exist.
  void SetUp() override {
    ScreenTest::SetUp();
    ThemeHost::instance().apply(AppTheme::lightTheme());
    Clock::setNowForTesting(localDateTime(2024, 4, 15, 12, 0));
    AppStorage::resetForTesting();
    ExchangeRateService::resetForTesting();
    DatabaseService::resetDatabaseForTesting();
    Category::setCustomCategories({});
    pumpWait(AppStorage::init());
    initializeBackendClient(backend_.url(), testkit::TestDevBackend::kAnonKey);
    pumpWait(AuthService::ensureInitialized());
    ASSERT_TRUE(AuthService::isLoggedIn());
    fillStore();
  }
  // One more awaited preference write goes through storage before the database, exchange rates and
  // storage are reset and the clock is released.
  void TearDown() override {
    ScreenTest::TearDown();
    BackendClient::resetForTesting();
    pumpWait(AppStorage::setString("test_flush", "1"));
    DatabaseService::resetDatabaseForTesting();
    ExchangeRateService::resetForTesting();
    AppStorage::resetForTesting();
    Category::setCustomCategories({});
    Clock::reset();
  }

  void fillStore() {
    std::vector<std::pair<std::string, std::string>> preferences;
    // Every listed key is written, whether or not deletion keeps it, so the checks can tell
    // removal from absence.
    for (const auto& [key, kept] : kPreferences) preferences.emplace_back(key, storedValue(key));
    pumpWait(AppStorage::setAllPreferences(preferences));
    for (const char* id : {"acc-1", "acc-2"})
      pumpWait(DatabaseService::insertAccount(
          Account({.id = id, .name = id, .type = "checking", .balance = 10, .currency = "EUR"})));
    pumpWait(DatabaseService::insertTransaction(Transaction({.id = "t-1", .accountId = "acc-1", .amount = 5,
                                                             .date = localDateTime(2024, 4, 1, 0, 0),
                                                             .description = "Lunch", .category = "Others",
                                                             .currency = "EUR"})));
    pumpWait(DatabaseService::insertRecurringTransaction(
        RecurringTransaction({.id = "r-1", .accountId = "acc-2", .amount = 9, .description = "Gym",
                              .category = "Others", .currency = "EUR", .frequency = "monthly",
                              .nextDate = localDateTime(2024, 5, 1, 0, 0)})));
    pumpWait(DatabaseService::insertInvestmentHolding(
        InvestmentHolding({.id = "h-1", .accountId = "acc-2", .name = "Cash box", .assetClass = "cash",
                           .units = 1, .price = 100, .currency = "EUR"})));
    pumpWait(DatabaseService::insertBudget(Budget({.id = "b-1", .category = "Others", .monthlyLimit = 50})));
    pumpWait(DatabaseService::insertSavingsGoal(
        SavingsGoal({.id = "goal-1", .name = "Trip", .targetAmount = 1000, .currency = "EUR"})));
    // Linked accounts and price-cache rows are written directly through their table singletons
    // inside one database session.
    pumpWait(DatabaseService::database().run([](SqlSession& session) {
      LinkedAccountsTable::instance().insert(
          session, DriftLinkedAccount{.id = "link-1", .provider = "bank", .providerConnectionId = "c",
                                      .providerAccountId = "a", .localAccountId = "acc-1",
                                      .institutionName = "Bank", .status = "active"});
      AssetPriceCacheTable::instance().insert(
          session, DriftAssetPriceCache{.ticker = "AAPL", .assetClass = "stocks", .date = "2024-04-01",
                                        .price = 170, .lastUpdated = "2024-04-01T00:00:00.000"});
    }));
    // The notifiers hold what they read from the preferences.
    ASSERT_EQ("Old Hobby", container().read(categoriesProvider).back().name());
    ASSERT_EQ(std::vector<std::string>{"CHF"}, container().read(starredCurrenciesProvider));
    ASSERT_EQ("USD", container().read(baseCurrencyProvider));
  }

  std::int64_t rowsOf(const std::string& table) {
    // The table name is concatenated into the SQL; it is only called with fixed names from this
    // file.
    return pumpWait(DatabaseService::database().run([table](SqlSession& session) {
      return session.queryOne("SELECT COUNT(*) AS count FROM " + table)->integer("count");
    }));
  }
  int functionCalls() {
    int calls = 0;
    // The whole request log is read on every call, so the count covers everything since the
    // backend started for this test.
    for (const auto& entry : backend_.call("GET", "/_dev/requests"))
      if (entry["method"] == "POST" && entry["path"] == "/functions/v1/delete-account") ++calls;
    return calls;
  }
  ProviderContainer& container() { return rig_.container(); }

  SettingsScreen& show() {
    // The settings page is managed, so the rig's page owns it; it is shown at 420 × 1000.
    auto* page = Gtk::manage(new SettingsScreen(rig_.context()));
    rig_.setPage(*page);
    showInWindow(rig_.modalHost(), 420, 1000);
    return *page;
  }
  Gtk::Widget& inDialog(const char* name) {
    // This looks only inside the top modal's content and fails the test if the named widget is
    // missing there.
    return WidgetFinder::requireByName(*rig_.modalHost().topContent(), name);
  }
  // Taps the row and waits for the first warning.
  void startFlow() {
    WidgetFinder::activate(WidgetFinder::requireByName(rig_.modalHost(), "settings_delete_account"));
    // A depth of 1 means the first warning dialog is the only modal.
    ASSERT_TRUE(pumpUntil([&] { return rig_.modalHost().depth() == 1; }));
    ASSERT_TRUE(testkit::waitUntilOnScreen(inDialog("confirmation_delete")));
  }
  void confirmBoth() {
    startFlow();
    WidgetFinder::click(inDialog("confirmation_delete"));
    // The first dialog's button shares the name confirmation_delete, so the wait is for the title
    // to read kSecondTitle before the second click.
    ASSERT_TRUE(pumpUntil([&] {
      auto* top = rig_.modalHost().topContent();
      return top && WidgetFinder::findByName(*top, "confirmation_title") &&
             WidgetFinder::labelText(*top, "confirmation_title") == texts::kSecondTitle;
    }));
    ASSERT_TRUE(testkit::waitUntilOnScreen(inDialog("confirmation_delete")));
    WidgetFinder::click(inDialog("confirmation_delete"));
  }
  void expectNothingDeleted() {
    // Every ledger table still has rows, every preference is still present (including those a
    // deletion would remove), and the session is still signed in.
    for (const auto& table : kLedgerTables) EXPECT_LT(0, rowsOf(table)) << table;
    for (const auto& [key, kept] : kPreferences) EXPECT_TRUE(AppStorage::getString(key).has_value()) << key;
    EXPECT_TRUE(AuthService::isLoggedIn());
  }

  // Members are built in declaration order: rates_ must exist before ratesHost_ reads its base URL
  // into the environment variable.
  testkit::TempDataHome home_;
  testkit::LocalHttpServer rates_;  // answers 404: no rate is ever fetched from outside
  testkit::ScopedEnvironmentVariable ratesHost_{"VANDRELLE_FRANKFURTER_HOST", rates_.baseUrl()};
  testkit::TestDevBackend backend_;
  testkit::TestScreenContext rig_;
};

TEST_F(AccountDeletionFlowTest, TwoWarningsThenTheFunctionOnceAndEveryTableButThePriceCacheEmptied) {
  show();
  startFlow();
  EXPECT_EQ(texts::kFirstTitle, WidgetFinder::labelText(inDialog("confirmation_title")));
  EXPECT_EQ(texts::kFirstMessage, WidgetFinder::labelText(inDialog("confirmation_message")));
  EXPECT_EQ("Delete", WidgetFinder::labelText(inDialog("confirmation_delete")));
  EXPECT_EQ("Cancel", WidgetFinder::labelText(inDialog("confirmation_cancel")));
  // The first dialog's title carries the warning style class.
  EXPECT_TRUE(inDialog("confirmation_title").get_style_context()->has_class("warning"));
  testkit::saveScreenshot(*window_, "settings_delete_account_warning_light.png");
  WidgetFinder::click(inDialog("confirmation_delete"));
  ASSERT_TRUE(pumpUntil([&] {
    auto* top = rig_.modalHost().topContent();
    return top && WidgetFinder::findByName(*top, "confirmation_title") &&
           WidgetFinder::labelText(*top, "confirmation_title") == texts::kSecondTitle;
  }));
  EXPECT_EQ(texts::kSecondMessage, WidgetFinder::labelText(inDialog("confirmation_message")));
  EXPECT_EQ("Permanently Delete", WidgetFinder::labelText(inDialog("confirmation_delete")));
  EXPECT_EQ("Permanently Delete", inDialog("confirmation_delete").get_accessible()->get_name());
  // The request log is checked after the first confirmation and before the second.
  EXPECT_EQ(0, functionCalls()) << "nothing happens before the second answer";
  ASSERT_TRUE(testkit::waitUntilOnScreen(inDialog("confirmation_delete")));
  WidgetFinder::click(inDialog("confirmation_delete"));

  ASSERT_TRUE(pumpUntil([&] { return rig_.snackBarHost().current().has_value(); }));
  EXPECT_EQ(texts::kDeleted, rig_.snackBarHost().current()->message);
  EXPECT_EQ(SnackBarStyle::plain, rig_.snackBarHost().current()->style);
  // The spinner that covered the function call has been dismissed by the time the success message
  // shows.
  EXPECT_EQ(0u, rig_.modalHost().depth()) << "the spinner closed";
  EXPECT_EQ(1, functionCalls());
  for (const auto& table : kLedgerTables) EXPECT_EQ(0, rowsOf(table)) << table;
  // The price cache holds public prices, so its single row survives while every ledger table is
  // emptied.
  EXPECT_EQ(1, rowsOf("asset_price_cache")) << "public prices stay";
  for (const auto& [key, kept] : kPreferences)
    EXPECT_EQ(kept, AppStorage::getString(key).has_value()) << key;
  EXPECT_EQ("ThemeMode.dark", AppStorage::getString(keys::kThemeMode));
  EXPECT_FALSE(AuthService::isLoggedIn());
  // No stored key may start with the backend client's prefix, so the sign-out left no session data
  // behind.
  for (const auto& [key, value] : AppStorage::getAllPreferences())
    EXPECT_FALSE(key.starts_with(keys::kBackendClientKeyPrefix)) << key << ": the session went with the sign-out";
}

TEST_F(AccountDeletionFlowTest, ACategoryAddedAfterwardsDoesNotBringBackTheOldList) {
  show();
  confirmBoth();
  ASSERT_TRUE(pumpUntil([&] { return rig_.snackBarHost().current().has_value(); }));
  ASSERT_EQ(texts::kDeleted, rig_.snackBarHost().current()->message);
  // With the user's preferences gone, the base currency and starred list fall back to EUR and to
  // the EUR, USD, GBP defaults.
  EXPECT_EQ("EUR", container().read(baseCurrencyProvider));
  EXPECT_EQ((std::vector<std::string>{"EUR", "USD", "GBP"}), container().read(starredCurrenciesProvider));
  categoriesProvider.notifierIn(container())
      .addCategory(Category("custom_new", "New Hobby", IconGlyph(0xE5CA), ArgbColor(0xFF123456)));
  ASSERT_EQ(1u, Category::customCategories().size());
  EXPECT_EQ("custom_new", Category::customCategories()[0].id());
  // The new category reaches storage asynchronously, so the test waits for it before checking that
  // the deleted category was not written back with it.
  EXPECT_TRUE(pumpUntil([] {
    const auto stored = AppStorage::getString(keys::kUserCustomCategories);
    return stored && stored->find("custom_new") != std::string::npos;
  }));
  EXPECT_EQ(std::string::npos, AppStorage::getString(keys::kUserCustomCategories)->find("custom_old"));
}

TEST_F(AccountDeletionFlowTest, AFunctionAnswering500ShowsTheFailureAndDeletesNothing) {
  // The dev backend answers the next delete-account call with a 500, once.
  backend_.call("POST", "/_dev/fail",
                {{"method", "POST"}, {"path", "/functions/v1/delete-account"}, {"status", 500}, {"count", 1}});
  show();
  confirmBoth();
  ASSERT_TRUE(pumpUntil([&] { return rig_.snackBarHost().current().has_value(); }));
  const SnackBar shown = *rig_.snackBarHost().current();
  // The user sees kFailedPrefix followed by a fixed sentence about the cloud service.
  EXPECT_EQ(std::string(texts::kFailedPrefix) + "The cloud service is having trouble. Please try again later.",
            shown.message)
      << "a sentence, not the function's name, status or text";
  EXPECT_EQ(SnackBarTone::failed, shown.tone);
  EXPECT_EQ(0u, rig_.modalHost().depth()) << "the spinner closed";
  expectNothingDeleted();
  EXPECT_EQ("Old Hobby", container().read(categoriesProvider).back().name());
}

TEST_F(AccountDeletionFlowTest, CancellingOrDismissingEitherWarningDeletesAndCallsNothing) {
  struct Case {
    const char* label;
    bool atSecond;
    bool escape;  // else "Cancel"
  };
  // Each case either cancels or presses Escape, at either the first or the second warning.
  const Case cases[] = {{"cancel first", false, false},
                        {"escape first", false, true},
                        {"cancel second", true, false},
                        {"escape second", true, true}};
  show();
  // Every case starts again on the same page from modal depth 0.
  for (const auto& c : cases) {
    startFlow();
    if (c.atSecond) {
      WidgetFinder::click(inDialog("confirmation_delete"));
      ASSERT_TRUE(pumpUntil([&] {
        auto* top = rig_.modalHost().topContent();
        return top && WidgetFinder::labelText(*top, "confirmation_title") == texts::kSecondTitle;
      })) << c.label;
      ASSERT_TRUE(testkit::waitUntilOnScreen(inDialog("confirmation_cancel")));
    }
    if (c.escape) WidgetFinder::pressKey(*window_, GDK_KEY_Escape);
    else WidgetFinder::click(inDialog("confirmation_cancel"));
    ASSERT_TRUE(pumpUntil([&] { return rig_.modalHost().depth() == 0; })) << c.label;
    // Pumping pending events after depth reaches 0 checks that no dialog reopens afterwards.
    testkit::pumpPending();
    EXPECT_EQ(0u, rig_.modalHost().depth()) << c.label;
  }
  EXPECT_EQ(0, functionCalls());
  expectNothingDeleted();
}

TEST_F(AccountDeletionFlowTest, TheSpinnerClosesEvenWhenThePageIsGone) {
  // Holding the function call for 500 ms keeps the spinner up while the page is replaced.
  backend_.call("POST", "/_dev/hold", {{"method", "POST"}, {"path", "/functions/v1/delete-account"},
                                       {"milliseconds", 500}});
  SettingsScreen& page = show();
  confirmBoth();
  ASSERT_TRUE(pumpUntil([&] {
    auto* top = rig_.modalHost().topContent();
    return top && top->get_name() == "modal_spinner";
  }));
  // The deletion spinner carries the danger-spinner style class.
  EXPECT_TRUE(rig_.modalHost().topContent()->get_style_context()->has_class("danger-spinner"));
  // The settings page goes: replaced, it is destroyed after this event.
  testkit::DestructionWatch gone(page);
  // Replacing the rig's page lets the managed settings page be destroyed while the call is still
  // running.
  rig_.setPage(*Gtk::manage(new Gtk::Box()));
  ASSERT_TRUE(pumpUntil([&] { return gone.destroyed(); }));
  ASSERT_TRUE(pumpUntil([&] { return rig_.modalHost().depth() == 0; }));
  ASSERT_TRUE(pumpUntil([&] { return !AuthService::isLoggedIn(); }));
  testkit::pumpPending();
  // The deletion still finishes, signing out and emptying the tables, but no snack bar is shown
  // once the page is gone.
  EXPECT_FALSE(rig_.snackBarHost().current().has_value()) << "no message over another page";
  EXPECT_EQ(0, rowsOf("accounts"));
}

TEST_F(AccountDeletionFlowTest, TwoFactorShowsEnabledForAFactorThatWasNeverVerified) {
  // The fixture's session is replaced by a newly signed-up user with one TOTP factor that is never
  // verified.
  pumpWait(AuthService::signOut());
  pumpWait(AuthService::signUp("person@example.com", "correct horse"));
  pumpWait(AuthService::enrollTotp("Phone"));
  ASSERT_EQ(1u, AuthService::getFactors().size());
  show();
  // The tile reads Enabled for an unverified factor as well.
  EXPECT_EQ("Enabled", WidgetFinder::labelText(WidgetFinder::requireByName(rig_.modalHost(), "settings_two_factor"),
                                               "tile_subtitle"));
}

void writeSmallFile(const std::filesystem::path& file) {
  // Missing parent directories are created first, and the file is written with "{}".
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << "{}";
}

// The second factor's row and the files the sync keeps of the account's rows
// go with the account; what is not the account's stays.
TEST_F(AccountDeletionFlowTest, NeitherTheSecondFactorNorTheSyncCopiesOutliveTheAccount) {
  pumpWait(AuthService::signOut());
  pumpWait(AuthService::signUp("person@example.com", "correct horse"));
  pumpWait(AuthService::enrollTotp("Phone"));
  const std::string userId = AuthService::currentUser()->id;
  const auto folder = applicationSupportDirectory();
  // Pre-sync backups and the sync files named with this user's id must go with the account.
  const std::vector<std::filesystem::path> removed = {
      folder / "backups" / "pre-sync-20250301-140500.json", folder / "backups" / "pre-sync-cloud-20250301-140500.json",
      folder / ("sync-ancestor-" + userId + ".json"), folder / ("sync-deleted-" + userId + ".txt"),
      folder / ("sync-rows-" + userId + ".txt"), folder / ("sync-journal-" + userId + ".txt")};
  // A pre-restore backup and another user's ancestor file are not this account's and must stay.
  const std::vector<std::filesystem::path> kept = {folder / "backups" / "pre-restore-20250301-140500.json",
                                                   folder / "sync-ancestor-another-user.json"};
  for (const auto& file : removed) writeSmallFile(file);
  for (const auto& file : kept) writeSmallFile(file);
  show();
  auto& factorTile = WidgetFinder::requireByName(rig_.modalHost(), "settings_two_factor");
  ASSERT_EQ("Enabled", WidgetFinder::labelText(factorTile, "tile_subtitle"));

  confirmBoth();
  ASSERT_TRUE(pumpUntil([&] { return rig_.snackBarHost().current().has_value(); }));
  ASSERT_EQ(texts::kDeleted, rig_.snackBarHost().current()->message);
  // The factor tile's subtitle is updated after deletion, so the test waits for "Not set up" and
  // reports the last text seen if it never appears.
  EXPECT_TRUE(pumpUntil([&] { return WidgetFinder::labelText(factorTile, "tile_subtitle") == "Not set up"; }))
      << WidgetFinder::labelText(factorTile, "tile_subtitle");
  for (const auto& file : removed) EXPECT_FALSE(std::filesystem::exists(file)) << file;
  for (const auto& file : kept) EXPECT_TRUE(std::filesystem::exists(file)) << file;
}

}  // namespace
}  // namespace vandrelle
