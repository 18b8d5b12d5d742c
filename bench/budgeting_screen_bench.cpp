// The budgeting page's overview under Xvfb on the reports' benchmark store
// (100,000 transactions over ten years in 20 accounts), in a shown
// 1280 × 1000 window of the light theme. Each figure is the median of
// several runs beside its bar:
// - the page built with a fresh provider scope (so the twelve-month report
//   and both category totals are computed again), until its average cards,
//   bar chart and both donuts are shown, a frame is painted and the whole
//   page is drawn (bar 200 ms);
// - beside it, the floor: the same three providers computed in a fresh
//   scope with no page (the ledger's reports alone), and with them the
//   monthly net-worth series, which the donuts' history buttons watch;
// - one redraw of the shown bar chart, as a frame draws it (bar 5 ms).
// Beside each wall time it prints the processor time of the run, and at the
// end the machine's load.
// A timed program; ctest runs it once, small, as a check. Needs a display:
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/budgeting_screen_bench

#include <glib.h>

#include <cstdio>

#include "app/providers/providers.h"
#include "app/screens/budgeting/budgeting_screen.h"
#include "app/screens/budgeting/overview_tab.h"
#include "app/services/ledger/database_service.h"
#include "bench/budgeting_bench_world.h"
#include "bench/report_benchmark_store.h"
#include "bench/screen_timing.h"
#include "platform/ui/widget_finder.h"
#include "tests/support/scoped_environment_variable.h"
#include "tests/support/temp_data_home.h"

namespace {

using namespace vandrelle;
using namespace vandrelle::bench;

// Whether the overview shows its figures, its chart and both donuts.
bool overviewComplete(BudgetingScreen& page) {
  OverviewTab* tab = page.overview();
  return tab && !WidgetFinder::labelText(tab->card(3), "stat_value").empty() &&
         tab->chart().painter().months().size() == 12 && tab->incomeDonut().get_visible() &&
         tab->spendingDonut().get_visible() && tab->spendingDonut().get_allocated_width() > 1;
}

}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  testkit::TempDataHome home;
  // Nothing reaches the network: a lookup the fresh rates miss fails at once.
  testkit::ScopedEnvironmentVariable ratesHost("VANDRELLE_FRANKFURTER_HOST", "http://127.0.0.1:9");
  if (!bench::startGtkBench("budgeting_screen_bench")) return 1;
  bench::storeReportBenchmarkData();

  BudgetingBenchWorld world;
  const auto dropPage = [&] { world.dropPage(); };

  std::printf("budgeting overview, %d transactions, median of %d runs\n", kBenchmarkTransactions, kScreenRuns);
  const auto shown = timeRuns(
      [&] {
        world.freshScope();
        auto& page = world.showPage();
        while (!overviewComplete(page)) g_main_context_iteration(nullptr, TRUE);
        waitForPaintedFrame(world.window());
        drawWhole(page);
      },
      dropPage);
  printTimings("overview built until cards, chart and donuts are drawn", shown, 200);

  const auto timeReports = [&](bool withSeries) {
    return timeRuns(
        [&] {
          world.freshScope();
          auto& container = world.container();
          const auto ready = [&] {
            return container.read(monthlyReportProvider).hasValue() &&
                   container.read(spendingByCategoryProvider).hasValue() &&
                   container.read(incomeByCategoryProvider).hasValue() &&
                   (!withSeries || container.read(monthlyCashFlowProvider).hasValue());
          };
          while (!ready()) g_main_context_iteration(nullptr, TRUE);
        },
        dropPage);
  };
  printTimings("the three reports alone, no page (a floor)", timeReports(false), 200);
  printTimings("the three reports and the net-worth series, no page", timeReports(true), 200);

  world.freshScope();
  auto& page = world.showPage();
  while (!overviewComplete(page)) g_main_context_iteration(nullptr, TRUE);
  waitForPaintedFrame(world.window());
  auto& chart = page.overview()->chart();
  const auto redrawn = timeRuns([&] { drawWhole(chart); }, [] { runPending(); });
  printTimings("bar chart redrawn", redrawn, 5);
  dropPage();
  printLoad();
  DatabaseService::close();
  return 0;
}
