// The home dashboard under Xvfb on the reports' benchmark store (100,000
// transactions over ten years in 20 accounts, 200 holdings) with four budgets
// and four savings goals, in a shown 1280 × 1000 window of the light theme.
// Each figure is the median of several runs beside its bar:
// - the page built with a fresh provider scope (every provider computes
//   again) until the header's composition panel and the recent transactions
//   show their data and a frame is painted (bar 150 ms);
// - the same until every section shows its data: budgets, goals, the 20
//   account cards, the trend and both category donuts, a painted frame and
//   the whole page drawn (bar 600 ms);
// - on the shown page, one insertTransaction until its row is the first
//   tile of the recent transactions and a frame is painted (bar 100 ms).
// Beside each wall time it prints the processor time of the run, and at the
// end the machine's load.
// A timed program; ctest runs it once, small, as a check. Needs a display:
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/home_screen_bench

#include <glib.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <string>

#include "app/providers/providers.h"
#include "app/screens/home/charts_section.h"
#include "app/screens/home/header_section.h"
#include "app/screens/home/home_screen.h"
#include "app/services/ledger/database_service.h"
#include "app/widgets/transaction_tile.h"
#include "bench/report_benchmark_store.h"
#include "bench/screen_bench_page.h"
#include "bench/screen_timing.h"
#include "platform/clock/clock.h"
#include "platform/ui/widget_finder.h"
#include "tests/support/scoped_environment_variable.h"
#include "tests/support/temp_data_home.h"

namespace {

using namespace vandrelle;
using namespace vandrelle::bench;

std::size_t count(HomeScreen& page, const char* name) { return WidgetFinder::findAllByName(page, name).size(); }

bool headerAndRecentShown(HomeScreen& page) {
  return page.header() && page.header()->panelShown() == "chart" && count(page, "transaction_tile") == 5;
}

bool everySectionShown(HomeScreen& page) {
  return headerAndRecentShown(page) && count(page, "budget_row") == 3 && count(page, "goal_tile") == 4 &&
         count(page, "account_card") == static_cast<std::size_t>(kBenchmarkAccounts) && page.charts() &&
         page.charts()->trend() &&
         page.charts()->incomeDonut().get_visible() && page.charts()->spendingDonut().get_visible();
}

std::string firstTileDescription(HomeScreen& page) {
  auto* tile = dynamic_cast<TransactionTile*>(WidgetFinder::findByName(page, "transaction_tile"));
  return tile ? tile->description() : "";
}

void seedPlans() {
  const char* categories[] = {"Groceries", "Restaurants and Bars", "Shopping", "Travel"};
  for (int i = 0; i < 4; ++i) {
    DatabaseService::insertBudget(Budget({.id = "b" + std::to_string(i), .category = categories[i],
                                          .monthlyLimit = 400.0 * (i + 1)}))
        .wait();
    DatabaseService::insertSavingsGoal(SavingsGoal({.id = "g" + std::to_string(i), .name = "Goal " + std::to_string(i),
                                                    .targetAmount = 5000, .currentAmount = 1250.0 * i}))
        .wait();
  }
}

}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  testkit::TempDataHome home;
  // Nothing reaches the network: a lookup the fresh rates miss fails at once.
  testkit::ScopedEnvironmentVariable ratesHost("VANDRELLE_FRANKFURTER_HOST", "http://127.0.0.1:9");
  if (!startScreenBench("home_screen_bench")) return 1;
  bench::storeReportBenchmarkData();
  seedPlans();

  BenchPage bench(1280, 1000);
  HomeScreen* page = nullptr;
  const auto showPage = [&](bool (*shown)(HomeScreen&)) {
    page = Gtk::manage(new HomeScreen(bench.freshScope()));
    bench.show(*page);
    while (!shown(*page)) g_main_context_iteration(nullptr, TRUE);
    waitForPaintedFrame(bench.window());
  };
  const auto dropPage = [&] { bench.drop(); };

  std::printf("home dashboard, %d transactions, median of %d runs\n", kBenchmarkTransactions, kScreenRuns);
  const auto header = timeRuns([&] { showPage(headerAndRecentShown); }, dropPage);
  printTimings("page built until header and recent transactions shown", header, 150);
  const auto whole = timeRuns(
      [&] {
        showPage(everySectionShown);
        drawWhole(*page);
      },
      dropPage);
  printTimings("page built until every section shown and drawn", whole, 600);

  showPage(everySectionShown);
  // Each write makes the reports compute again; the next run starts once
  // they are done, so a write never waits behind the last one's reports.
  const auto settleReports = [&] {
    ProviderContainer& container = bench.container();
    const auto settled = [&] {
      return !container.read(spendingByCategoryProvider).isLoading() &&
             !container.read(incomeByCategoryProvider).isLoading() &&
             !container.read(monthlyCashFlowProvider).isLoading();
    };
    while (!settled()) g_main_context_iteration(nullptr, TRUE);
    runPending();
    settleFrameClock();
  };
  int inserted = 0;
  const auto insertOne = [&] {
    const std::string id = "new" + std::to_string(++inserted);
    return DatabaseService::insertTransaction(Transaction({.id = id, .accountId = "account-5", .amount = 12.5,
                                                           .date = Clock::now(), .description = "Entry " + id,
                                                           .category = "Groceries", .currency = "EUR"}));
  };
  const auto newestShown = [&] { return firstTileDescription(*page) == "Entry new" + std::to_string(inserted); };
  const auto insert = timeRuns(
      [&] {
        insertOne();
        while (!newestShown()) g_main_context_iteration(nullptr, TRUE);
        waitForPaintedFrame(bench.window());
      },
      settleReports);
  printTimings("insertTransaction until its row leads the recent list", insert, 100);
  const auto writeAlone = timeRuns(
      [&] {
        auto task = insertOne();
        while (!task.isReady()) g_main_context_iteration(nullptr, TRUE);
      },
      [&] {
        while (!newestShown()) g_main_context_iteration(nullptr, TRUE);
        settleReports();
      });
  printTimings("the write alone, until its task completes (a floor)", writeAlone, 100);
  bench.drop();
  printLoad();
  DatabaseService::close();
  return 0;
}
