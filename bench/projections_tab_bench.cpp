// The projections tab under Xvfb on the reports' benchmark store (100,000
// transactions over ten years in 20 accounts, so a ten-year monthly
// net-worth series), in a shown 1280 × 1000 window of the light theme, the
// tab in a scroller as its page holds it. Each figure is the median of
// several runs beside its bar:
// - the tab shown until its history chart and its projected chart are
//   drawn, with the series and the net worth already held by the scope (the
//   page's other tabs and the home page watch them) and with a fresh scope
//   that computes the series first (bar 200 ms for both);
// - at 50 projected years, one step of the contribution slider (the
//   projection computed again, the tab laid out, the frame painted) (bar
//   8 ms).
// Beside each wall time it prints the processor time of the run, and at the
// end the machine's load.
// A timed program; ctest runs it once, small, as a check. Needs a display:
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/projections_tab_bench

#include <gtkmm/scrolledwindow.h>
#include <gtkmm/window.h>

#include <cstdio>
#include <memory>

#include "app/providers/providers.h"
#include "app/screen_context.h"
#include "app/screens/net_worth/projections_tab.h"
#include "app/services/ledger/database_service.h"
#include "app/widgets/charts/net_worth_chart.h"
#include "bench/report_benchmark_store.h"
#include "bench/screen_timing.h"
#include "platform/state/provider_container.h"
#include "platform/state/scoped_connection.h"
#include "platform/ui/modal_host.h"
#include "platform/ui/snack_bar_host.h"
#include "tests/support/scoped_environment_variable.h"
#include "tests/support/temp_data_home.h"

namespace {

using namespace vandrelle;
using namespace vandrelle::bench;
using projections::AssumptionField;

constexpr int kYears = 50;

// Whether the tab shows the series' history and its projection from the net worth.
bool tabComplete(ProjectionsTab& tab) {
  const NetWorthChart* history = tab.history().chart();
  return history && !history->empty() && tab.startValue() != 0 && !tab.projectionChart().points().empty() &&
         tab.projectionChart().points().front().nominalValue == tab.startValue();
}

}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  testkit::TempDataHome home;
  // Nothing reaches the network: a lookup the fresh rates miss fails at once.
  testkit::ScopedEnvironmentVariable ratesHost("VANDRELLE_FRANKFURTER_HOST", "http://127.0.0.1:9");
  if (!startScreenBench("projections_tab_bench")) return 1;
  storeReportBenchmarkData();

  ScreenBenchWindow rig(1280, 1000);
  ModalHost& modalHost = rig.modalHost;
  SnackBarHost& snackBarHost = rig.snackBarHost;
  Gtk::Window& window = rig.window;

  auto container = std::make_unique<ProviderContainer>();
  auto context = std::make_unique<ScreenContext>(modalHost, snackBarHost, *container);
  Gtk::ScrolledWindow* scroller = nullptr;
  ProjectionsTab* tab = nullptr;
  const auto showTab = [&] {
    scroller = Gtk::manage(new Gtk::ScrolledWindow());
    scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    tab = Gtk::manage(new ProjectionsTab(*context));
    scroller->add(*tab);
    modalHost.setContent(*scroller);
    scroller->show_all();
    iterateUntil([&] { return tabComplete(*tab); });
    waitForPaintedFrame(window);
    drawWhole(*tab);
  };
  const auto dropTab = [&] {
    modalHost.setContent(rig.blank);  // the host destroys the tab it lets go of
    scroller = nullptr;
    tab = nullptr;
    runPending();
    waitForPaintedFrame(window);
    settleFrameClock();
  };
  // The series and the net worth held while the tab is away, as the net-worth page's watches hold them.
  ScopedConnection seriesHeld = container->watch(monthlyCashFlowProvider, [] {});
  ScopedConnection netWorthHeld = container->watch(netWorthProvider, [] {});
  iterateUntil([&] {
    return container->read(monthlyCashFlowProvider).hasValue() && container->read(netWorthProvider).hasValue();
  });

  std::printf("projections tab, %d transactions, median of %d runs\n", kBenchmarkTransactions, kScreenRuns);
  printTimings("tab shown until history and projection are drawn, series held", timeRuns(showTab, dropTab), 200);

  const auto freshScope = [&] {
    dropTab();
    seriesHeld.disconnect();
    netWorthHeld.disconnect();
    context.reset();
    container = std::make_unique<ProviderContainer>();
    context = std::make_unique<ScreenContext>(modalHost, snackBarHost, *container);
  };
  freshScope();
  printTimings("tab shown in a fresh scope, the series computed first", timeRuns(showTab, freshScope), 200);

  showTab();
  auto& totalYears = tab->row(AssumptionField::totalYears).slider();
  totalYears.set_value(kYears);
  auto& contribution = tab->row(AssumptionField::monthlyContribution).slider();
  waitForPaintedFrame(window);
  settleFrameClock();
  double position = 0.2;
  const auto stepped = timeRuns(
      [&] {
        position += 0.01;
        contribution.set_value(position);
        waitForPaintedFrame(window);
      },
      [&] { settleFrameClock(); });
  std::printf("  (%zu projected points)\n", tab->projectionChart().points().size());
  printTimings("one contribution step at 50 years to the painted frame", stepped, 8);
  printLoad();
  dropTab();
  DatabaseService::close();
  return 0;
}
