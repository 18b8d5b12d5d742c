// The net-worth composition panel on the reports' benchmark store (100,000
// transactions over ten years in 20 accounts, 200 holdings), in a shown
// 900 × 760 window of the light theme. Each figure is the median of several
// runs beside its bar:
// - "overall" chosen in the history button until the averages are stored
//   (the series already computed, as the button needs it to show): every
//   month of the store loaded in one job and averaged (bar 500 ms);
// - one month chosen until its records are stored (bar 150 ms);
// - one paint of the whole panel with the live records, both rings and the
//   pictures, as a frame draws it (bar 16 ms).
// Beside each wall time it prints the processor time of the run and, at the
// end, the machine's load. A timed program; ctest runs it once, small, as a
// check. Needs a display:
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/composition_bench

#include <glib.h>
#include <gtkmm/box.h>
#include <gtkmm/window.h>

#include <cstdio>
#include <functional>

#include "app/widgets/theme_host.h"
#include "app/providers/providers.h"
#include "app/screen_context.h"
#include "app/services/ledger/calendar_month.h"
#include "app/services/ledger/database_service.h"
#include "app/widgets/charts/composition_pictures.h"
#include "app/widgets/charts/piggy_bank_chart.h"
#include "bench/report_benchmark_store.h"
#include "bench/screen_timing.h"
#include "platform/state/provider_container.h"
#include "platform/ui/modal_host.h"
#include "platform/ui/snack_bar_host.h"
#include "tests/support/scoped_environment_variable.h"
#include "tests/support/temp_data_home.h"

namespace {

using namespace vandrelle;
using namespace vandrelle::bench;

void runUntil(const std::function<bool()>& condition) {
  while (!condition()) g_main_context_iteration(nullptr, TRUE);
}

}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  testkit::TempDataHome home;
  // Nothing reaches the network: a lookup the fresh rates miss fails at once.
  testkit::ScopedEnvironmentVariable ratesHost("VANDRELLE_FRANKFURTER_HOST", "http://127.0.0.1:9");
  testkit::ScopedEnvironmentVariable assets("VANDRELLE_ASSET_DIR", VANDRELLE_SOURCE_DIR);
  if (!bench::startGtkBench("composition_bench")) return 1;
  bench::storeReportBenchmarkData();
  const auto accounts = DatabaseService::getAccounts().wait();
  const auto holdings = DatabaseService::getInvestmentHoldings().wait();

  ThemeHost::instance().apply(AppTheme::lightTheme());
  ProviderContainer container;
  ModalHost modalHost;
  SnackBarHost snackBarHost;
  modalHost.setTopmost(snackBarHost);
  ScreenContext context(modalHost, snackBarHost, container);
  Gtk::Window window;
  Gtk::Box page(Gtk::ORIENTATION_VERTICAL);
  page.set_border_width(16);
  PiggyBankChart panel(context);
  panel.setInputs(accounts, holdings, "EUR", {{"EUR", 1.0}, {"USD", 1.1}});
  page.pack_start(panel, Gtk::PACK_SHRINK);
  modalHost.setContent(page);
  window.set_default_size(900, 760);
  window.add(modalHost);
  window.show_all();
  waitForPaintedFrame(window);
  runUntil([&] { return panel.historyButton().offered(); });
  for (const auto& picture : kCompositionPictures)
    runUntil([&] { return bool(CompositionPictureCache::instance().picture(picture.assetPath)); });
  const auto& series = container.read(monthlyCashFlowProvider).value();

  std::printf("composition panel, %d transactions, %zu months in the series, median of %d runs\n",
              bench::kBenchmarkTransactions, series.size(), kScreenRuns);
  auto chooseAndWait = [&](const std::string& key) {
    panel.showHistory(key);
    runUntil([&] { return !panel.loading(); });
  };
  auto backToLive = [&] {
    panel.showHistory(std::nullopt);
    waitForPaintedFrame(window);
    settleFrameClock();
  };
  printTimings("\"overall\" chosen to the averages stored", timeRuns([&] { chooseAndWait("overall"); }, backToLive),
               500);
  const std::string month = CalendarMonth::of(Clock::now()).plus(-30).key();
  printTimings("one month chosen to its records stored", timeRuns([&] { chooseAndWait(month); }, backToLive), 150);

  printTimings("one paint of the live panel", timeRuns([&] { drawWhole(panel); }, [] {}), 16);
  printLoad();
  DatabaseService::close();
  return 0;
}
