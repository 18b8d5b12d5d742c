// The net-worth page under Xvfb, in a shown 1100 × 860 window of the light
// theme, on the reports' benchmark store (20 accounts, 200 holdings). Each
// figure is the median of several runs beside its bar:
// - the page created (on Accounts) until every one of the 20 tiles exists,
//   the window's next frame is painted and the page is drawn whole (bar
//   100 ms); the desktop's animations are off, so the tiles are drawn in
//   that frame rather than entering one by one;
// - the allocation tab created until both cards have their inputs (the
//   asset donut its groups; the store holds no debt, so the debt card shows
//   its empty text), the next frame is painted and the tab is drawn whole
//   (bar 100 ms).
// Each is timed twice: with the lists already held by their providers, as on
// every visit after the first, and with the accounts and holdings
// invalidated between runs (untimed), so the store answers afresh.
// A timed program; ctest runs it once, small, as a check. Needs a display:
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/net_worth_screen_bench

#include <glib.h>

#include <cstdio>
#include <functional>

#include "app/providers/providers.h"
#include "app/screens/net_worth/allocation_tab.h"
#include "app/screens/net_worth/net_worth_screen.h"
#include "app/services/ledger/database_service.h"
#include "app/widgets/charts/asset_class_allocation_chart.h"
#include "app/widgets/charts/debt_allocation_chart.h"
#include "bench/report_benchmark_store.h"
#include "bench/screen_bench_host.h"
#include "bench/screen_timing.h"
#include "platform/ui/widget_finder.h"
#include "tests/support/scoped_environment_variable.h"
#include "tests/support/temp_data_home.h"

namespace {

using namespace vandrelle;
using namespace vandrelle::bench;

}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  testkit::TempDataHome home;
  // Nothing reaches the network: a rate lookup fails at once.
  testkit::ScopedEnvironmentVariable ratesHost("VANDRELLE_FRANKFURTER_HOST", "http://127.0.0.1:9");
  if (!startScreenBench("net_worth_screen_bench")) return 1;
  storeReportBenchmarkData();
  ScreenBenchHost host(1100, 860);
  const auto showBlank = [&] {
    host.showBlank();
    waitForPaintedFrame(host.window());
    settleFrameClock();
  };
  // Only the lists the page reads load again: invalidateAll would also set
  // the reports over 100,000 rows computing on the store's one worker. The
  // accounts' dependants (the net-worth series) still compute again.
  const auto reread = [&] {
    host.container().invalidate(accountsProvider);
    host.container().invalidate(investmentHoldingsProvider);
    showBlank();
  };
  const auto pageToTiles = [&] {
    auto* page = Gtk::manage(new NetWorthScreen(host.context()));
    host.modalHost().setContent(*page);
    page->show();
    iterateUntil([&] { return WidgetFinder::findAllByName(*page, "account_tile").size() == kBenchmarkAccounts; });
    waitForPaintedFrame(host.window());
    drawWhole(*page);
  };
  const auto tabToDonuts = [&] {
    auto* tab = Gtk::manage(new AllocationTab(host.context()));
    host.modalHost().setContent(*tab);
    tab->show();
    iterateUntil([&] { return tab->assetChart() && !tab->assetChart()->empty(); });
    waitForPaintedFrame(host.window());
    drawWhole(*tab);
  };

  std::printf("net-worth page on the benchmark store, median of %d runs\n", kScreenRuns);
  printTimings("page created to its 20 tiles drawn", timeRuns(pageToTiles, showBlank), 100);
  printTimings("  the same, the accounts read again", timeRuns(pageToTiles, reread), 100);
  printTimings("allocation tab (200 holdings) created to both cards drawn", timeRuns(tabToDonuts, showBlank), 100);
  printTimings("  the same, accounts and holdings read again", timeRuns(tabToDonuts, reread), 100);
  printLoad();
  DatabaseService::close();
  return 0;
}
