/*
 * Provides a fixture that builds a home screen on top of a screen world and seeds its data. Each
 * seed helper sends one write through DatabaseService and pumps the main loop until it finishes.
 * The constructor also watches recurringTransactionsProvider to count how many times it drops back
 * to loading, and the destructor cuts that watch.
 */
#include "tests/app/screens/home/home_fixture.h"

#include "app/models/budget.h"
#include "app/models/savings_goal.h"
#include "app/providers/providers.h"
#include "app/services/ledger/database_service.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {

// Nothing here writes recurring series, so every reload of that provider
// comes from invalidateAll.
HomeTest::HomeTest() {
  ProviderContainer& container = world_.container();
  // The first read makes the provider begin its load. Waiting for its value before connecting the
  // watch keeps that first load out of the count.
  container.read(recurringTransactionsProvider);
  pumpUntil([&] { return container.read(recurringTransactionsProvider).hasValue(); });
  recurringWatch_ = container.watch(recurringTransactionsProvider, [this, &container] {
    // Only loading notifications are counted, so the value arriving afterwards is not counted
    // again: one invalidation adds exactly one.
    if (container.read(recurringTransactionsProvider).isLoading()) ++invalidations_;
  });
}

// The callback captures this, so it is cut here and can't run on a destroyed fixture.
HomeTest::~HomeTest() { recurringWatch_.disconnect(); }

HomeScreen& HomeTest::showHome(int width, int height) {
  // Gtk::manage hands the page's lifetime to the widget world_.show packs it into, so the test
  // doesn't delete it.
  auto* page = Gtk::manage(new HomeScreen(world_.context()));
  world_.show(*page, width, height);
  return *page;
}

void HomeTest::resize(int width) {
  world_.window().resize(width, ScreenWorld::kDefaultHeight);
  // Each wait runs in turn: first the new allocation, then a drawn frame, so width-based layout
  // choices have run before the caller checks them.
  ASSERT_TRUE(pumpUntil([&] { return world_.window().get_allocated_width() == width; }));
  ASSERT_TRUE(waitForNextFrame(world_.window()));
}

void HomeTest::seedBudget(const std::string& id, const std::string& category, double limit) {
  // pumpWait blocks on the async insert, so the row exists before the next seed or read.
  pumpWait(DatabaseService::insertBudget(Budget({.id = id, .category = category, .monthlyLimit = limit})));
}

void HomeTest::seedGoal(const std::string& id, const std::string& name, double current, double target) {
  pumpWait(DatabaseService::insertSavingsGoal(
      SavingsGoal({.id = id, .name = name, .targetAmount = target, .currentAmount = current})));
}

void HomeTest::seedSpending(const std::string& id, const std::string& category, double amount) {
  world_.seedTransactions({ScreenWorld::transaction(id, "a", amount, false, category)});
}

void HomeTest::runSql(const std::string& sql) {
  // sql is captured by value because the lambda runs later on the store's own session, after the
  // reference parameter may be gone.
  pumpWait(DatabaseService::database().run([sql](SqlSession& session) { session.execute(sql, {}); }));
}

int HomeTest::pageIndex() { return world_.container().read(currentIndexProvider); }

}  // namespace vandrelle::testkit
