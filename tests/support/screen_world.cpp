/*
 * Builds and tears down a private test world for screen tests, and the fixture that owns one per
 * test. The constructor points the rate and price services at local HTTP servers through scoped
 * environment variables. It turns animations off, fixes the clock, resets and reloads the stores,
 * applies the light theme, and puts the rig's modal host into a fresh window. The destructor
 * undoes this in reverse dependency order. Seeding helpers wait on the store's tasks on the main
 * loop, and a failed task is recorded as a test failure rather than thrown.
 */
#include "tests/support/screen_world.h"

#include <gtkmm/settings.h>
#include <nlohmann/json.hpp>

#include <exception>
#include <filesystem>
#include <map>

#include "app/widgets/theme_host.h"
#include "app/models/asset_class.h"
#include "app/models/category.h"
#include "app/services/app_storage.h"
#include "app/services/ledger/database_service.h"
#include "app/services/market/exchange_rate_service.h"
#include "platform/clock/iso_date_time.h"
#include "platform/ui/widget_finder.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {
namespace {

// One euro in each currency the rate server knows.
const std::map<std::string, double>& euroRates() {
  static const std::map<std::string, double> rates = {
      {"EUR", 1.0}, {"USD", 1.1}, {"GBP", 0.85}, {"JPY", 160.0}, {"CHF", 0.95}, {"CAD", 1.5},
  };
  return rates;
}

// The Frankfurter answer for `from=<base>`: every other known currency per
// one unit of the base.
CannedResponse ratesAnswer(const RecordedRequest& request) {
  const std::string prefix = "from=";
  // rfind with position 0 is a starts-with test: "from=USD" gives "USD", while any other query
  // gives "", which matches no rate and falls to the 404.
  const std::string base = request.query.rfind(prefix, 0) == 0 ? request.query.substr(prefix.size()) : "";
  const auto& rates = euroRates();
  const auto found = rates.find(base);
  if (found == rates.end()) return {.status = 404, .body = R"({"message":"not found"})"};
  nlohmann::ordered_json body = {{"amount", 1}, {"base", base}, {"rates", nlohmann::ordered_json::object()}};
  // Each rate is cross-computed through the euro: for base USD, GBP becomes 0.85 / 1.1 ≈ 0.773 and
  // EUR becomes 1 / 1.1 ≈ 0.909. The base itself is left out of the answer.
  for (const auto& [code, perEuro] : rates)
    if (code != base) body["rates"][code] = perEuro / found->second;
  return {.body = body.dump()};
}

template <class T>
void awaitOrFail(const Task<T>& task, const char* what) {
  // A failing task adds a nonfatal failure with its message, so the test goes on to its own checks
  // instead of aborting inside the world.
  try {
    pumpWait(task);
  } catch (const std::exception& e) {
    ADD_FAILURE() << what << " failed: " << e.what();
  }
}

}  // namespace

const LocalDateTime ScreenWorld::kNow = localDateTime(2026, 12, 14, 12, 0);

ScreenWorld::ScreenWorld() {
  initGtkForTests();
  // Every /latest request passes the gate first, so while holdRates is in effect each request
  // blocks on the server's thread until released.
  rates_.handle("/latest", [this](const RecordedRequest& request) {
    rateGate_.pass();
    return ratesAnswer(request);
  });
  hosts_.push_back(std::make_unique<ScopedEnvironmentVariable>("VANDRELLE_FRANKFURTER_HOST", rates_.baseUrl()));
  // All three price-service variables point at the same prices_ server, so one server collects
  // every price request.
  for (const char* service : {"VANDRELLE_YAHOO_HOST", "VANDRELLE_STOOQ_HOST", "VANDRELLE_COINGECKO_HOST"})
    hosts_.push_back(std::make_unique<ScopedEnvironmentVariable>(service, prices_.baseUrl()));

  auto settings = Gtk::Settings::get_default();
  // The desktop's previous setting is kept so the destructor can restore it, not just switch
  // animations back on.
  animationsBefore_ = settings->property_gtk_enable_animations();
  settings->property_gtk_enable_animations() = false;

  // The clock is fixed before the stores are reset and loaded, and preferences are loaded before
  // the custom categories and asset classes are cleared.
  Clock::setNowForTesting(kNow);
  AppStorage::resetForTesting();
  ExchangeRateService::resetForTesting();
  DatabaseService::resetDatabaseForTesting();
  awaitOrFail(AppStorage::init(), "loading the preferences");
  Category::setCustomCategories({});
  AssetClass::setCustomAssetClasses({});

  ThemeHost::instance().apply(AppTheme::lightTheme());
  rig_ = std::make_unique<TestScreenContext>();
  window_ = std::make_unique<Gtk::Window>();
  window_->set_name("test_window");
  window_->add(rig_->modalHost());
}

// The window and the widgets go first, then the providers that fed them,
// then the store and the preferences they read.
ScreenWorld::~ScreenWorld() {
  // Released first, so no request thread is still blocked on the gate while the world below it is
  // taken apart.
  rateGate_.release();
  window_->remove();
  window_.reset();
  // Runs the main-loop work left by destroying the window before the rig and its providers go.
  pumpPending();
  rig_.reset();
  // Pending preference writes must land before the store and its temporary home are reset.
  flushPreferences();
  DatabaseService::resetDatabaseForTesting();
  // Lets callbacks queued by the database reset run while the rate service still exists.
  pumpPending();
  ExchangeRateService::resetForTesting();
  AppStorage::resetForTesting();
  Category::setCustomCategories({});
  AssetClass::setCustomAssetClasses({});
  Clock::reset();
  ThemeHost::instance().apply(AppTheme::lightTheme());
  Gtk::Settings::get_default()->property_gtk_enable_animations() = animationsBefore_;
}

void ScreenWorld::show(Gtk::Widget& page, int width, int height) {
  rig_->setPage(page);
  window_->set_default_size(width, height);
  // set_default_size alone does not change a window that is already shown, so resize is also
  // needed for a second call with a new size. The pump then waits until the allocation matches the
  // width.
  window_->resize(width, height);
  window_->show_all();
  // ASSERT_TRUE returns from show on failure, so the on-screen wait is skipped once the width
  // check fails.
  ASSERT_TRUE(pumpUntil([&] { return window_->get_allocated_width() == width; }))
      << "the window did not take the width " << width;
  ASSERT_TRUE(waitUntilOnScreen(page));
}

void ScreenWorld::seedAccount(const Account& account) {
  awaitOrFail(DatabaseService::insertAccount(account), "storing an account");
}

void ScreenWorld::seedTransactions(std::vector<Transaction> transactions) {
  awaitOrFail(DatabaseService::insertTransactions(std::move(transactions)), "storing transactions");
}

void ScreenWorld::seedHolding(const InvestmentHolding& holding) {
  awaitOrFail(DatabaseService::insertInvestmentHolding(holding), "storing a holding");
}

void ScreenWorld::setPreference(const std::string& key, const std::string& text) {
  awaitOrFail(AppStorage::setString(key, text), "storing a preference");
}

// Writes reach the file one after another, each with every change made
// before it, so one more write finishing means the earlier ones are there.
void ScreenWorld::flushPreferences() { setPreference("test_flush", "1"); }

Account ScreenWorld::account(const std::string& id, const std::string& currency, const std::string& type) {
  // For example, id "a1" gives the name "Account a1".
  return Account({.id = id, .name = "Account " + id, .type = type, .currency = currency});
}

Transaction ScreenWorld::transaction(const std::string& id, const std::string& accountId, double amount,
                                     bool isIncome, const std::string& category, const std::string& currency,
                                     std::optional<LocalDateTime> date) {
  // The date defaults to kNow, and id "t1" gets the description "Entry t1".
  return Transaction({.id = id,
                      .accountId = accountId,
                      .amount = amount,
                      .date = date.value_or(kNow),
                      .description = "Entry " + id,
                      .category = category,
                      .isIncome = isIncome,
                      .currency = currency});
}

void ScreenWorldTest::SetUpTestSuite() { initGtkForTests(); }

void ScreenWorldTest::saveShot(const std::string& file) { saveShot(world_.window(), file); }

void ScreenWorldTest::saveShot(Gtk::Widget& widget, const std::string& file) {
  // Waiting for one more frame makes the picture show the state the test just set up, not an
  // earlier frame.
  ASSERT_TRUE(waitForNextFrame(widget));
  const auto path = saveScreenshot(widget, file);
  EXPECT_GT(std::filesystem::file_size(path), 0u) << path;
}

bool ScreenWorldTest::waitUntilNoRoute() {
  return pumpUntil([&] {
           return world_.modalHost().depth() == 0 && !WidgetFinder::findByName(world_.modalHost(), "modal_scrim");
         }) &&
         pumpPending();
}

void ScreenWorldTest::closeAll() {
  world_.modalHost().dismissAll();
  ASSERT_TRUE(waitUntilNoRoute());
}

}  // namespace vandrelle::testkit
