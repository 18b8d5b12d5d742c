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
// The store answers the first read of each run afresh: the providers are
// invalidated between runs, untimed.
// A timed program; not run by ctest. Needs a display:
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/net_worth_screen_bench

#include <gtkmm/box.h>
#include <gtkmm/window.h>

#include <cstdio>
#include <functional>

#include "app/config/theme_host.h"
#include "app/providers/providers.h"
#include "app/screen_context.h"
#include "app/screens/net_worth/allocation_tab.h"
#include "app/screens/net_worth/net_worth_screen.h"
#include "app/services/app_storage.h"
#include "app/services/ledger/database_service.h"
#include "app/widgets/charts/asset_class_allocation_chart.h"
#include "app/widgets/charts/debt_allocation_chart.h"
#include "bench/report_benchmark_store.h"
#include "bench/screen_timing.h"
#include "platform/state/provider_container.h"
#include "platform/ui/modal_host.h"
#include "platform/ui/snack_bar_host.h"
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
  AppStorage::init().wait();
  storeReportBenchmarkData();

  ThemeHost::instance().apply(AppTheme::lightTheme());
  ProviderContainer container;
  ModalHost modalHost;
  SnackBarHost snackBarHost;
  modalHost.setTopmost(snackBarHost);
  ScreenContext context(modalHost, snackBarHost, container);
  Gtk::Window window;
  Gtk::Box blank(Gtk::ORIENTATION_VERTICAL);
  modalHost.setContent(blank);
  window.set_default_size(1100, 860);
  window.add(modalHost);
  window.show_all();
  waitForPaintedFrame(window);

  const auto reset = [&] {
    modalHost.setContent(blank);
    invalidateAll(container);
    waitForPaintedFrame(window);
    settleFrameClock();
  };

  std::printf("net-worth page on the benchmark store, median of %d runs\n", kScreenRuns);
  const auto tiles = timeRuns(
      [&] {
        auto* page = Gtk::manage(new NetWorthScreen(context));
        modalHost.setContent(*page);
        page->show();
        iterateUntil(
            [&] { return WidgetFinder::findAllByName(*page, "account_tile").size() == kBenchmarkAccounts; });
        waitForPaintedFrame(window);
        drawWhole(*page);
      },
      reset);
  printTimings("page created to its 20 tiles drawn", tiles, 100);

  const auto donuts = timeRuns(
      [&] {
        auto* tab = Gtk::manage(new AllocationTab(context));
        modalHost.setContent(*tab);
        tab->show();
        iterateUntil([&] { return tab->assetChart() && !tab->assetChart()->empty(); });
        waitForPaintedFrame(window);
        drawWhole(*tab);
      },
      reset);
  printTimings("allocation tab (200 holdings) created to both donuts drawn", donuts, 100);
  printLoad();
  DatabaseService::close();
  return 0;
}
