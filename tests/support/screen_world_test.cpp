/*
 * Checks the ScreenWorld fixture itself. A shown page gets the requested width, animations are off
 * and the clock reads kNow. Preferences and seeded records read back through the real services.
 * Exchange rates come from the local server while the price server stays untouched.
 */
#include "tests/support/screen_world.h"

#include <gtkmm/label.h>
#include <gtkmm/settings.h>

#include "app/services/app_storage.h"
#include "app/services/ledger/database_service.h"
#include "app/services/market/exchange_rate_service.h"
#include "tests/support/main_loop_pump.h"

namespace vandrelle::testkit {
namespace {

TEST_F(ScreenWorldTest, ShowsAPageAtTheChosenWidthWithAnimationsOffAndTheClockFixed) {
  auto* page = Gtk::manage(new Gtk::Label("page"));
  world_.show(*page, 800, 600);
  EXPECT_EQ(800, world_.window().get_allocated_width());
  EXPECT_TRUE(page->get_mapped());
  EXPECT_FALSE(Gtk::Settings::get_default()->property_gtk_enable_animations().get_value());
  EXPECT_EQ(ScreenWorld::kNow, Clock::now());
  // The context the pages see hands out the same modal host the world exposes.
  EXPECT_EQ(&world_.modalHost(), &world_.context().modalHost());
}

TEST_F(ScreenWorldTest, HasItsOwnLoadedPreferencesAndStore) {
  world_.setPreference("user_base_currency", "USD");
  EXPECT_EQ("USD", AppStorage::getString("user_base_currency"));
  world_.seedAccount(ScreenWorld::account("a1", "EUR"));
  world_.seedTransactions({ScreenWorld::transaction("t1", "a1", 250, true, "Salary")});
  const auto transactions = pumpWait(DatabaseService::getTransactions());
  ASSERT_EQ(1u, transactions.size());
  EXPECT_EQ("Salary", transactions[0].category());
  // No date was passed, so the transaction took kNow.
  EXPECT_EQ(ScreenWorld::kNow, transactions[0].date());
  const auto accounts = pumpWait(DatabaseService::getAccounts());
  ASSERT_EQ(1u, accounts.size());
  // The account's balance reflects the single 250 income seeded for it.
  EXPECT_EQ(250, accounts[0].balance());
}

TEST_F(ScreenWorldTest, AnswersRatesLocallyAndHasNoPriceUntilATestAddsOne) {
  const auto rates = pumpWait(ExchangeRateService::getRates("USD"));
  // The server divides each euro rate by the base's own: 1 / 1.1 for EUR per USD.
  EXPECT_NEAR(1 / 1.1, rates.at("EUR"), 1e-12);
  // The server's answer leaves the base out, so this expects the service to supply 1.0 for it.
  EXPECT_EQ(1.0, rates.at("USD"));
  ASSERT_FALSE(world_.rateServer().requests().empty());
  EXPECT_EQ("from=USD", world_.rateServer().requests().front().query);
  EXPECT_TRUE(world_.priceServer().requests().empty());
}

}  // namespace
}  // namespace vandrelle::testkit
