// Screen timings under Xvfb on the reports' benchmark store (100,000
// transactions in 20 accounts, 200 holdings), in a shown 420 × 860 window of
// the light theme. Each figure is the median of several runs beside its bar:
// - 50 transaction tiles (the newest 50 of the store) built in a column, as
//   a transaction list holds them, laid out, the window's frame painted and
//   every tile drawn, those scrolled out of view included (bar 15 ms);
// - the "Select Currency" picker opened, its first frame painted and the
//   whole sheet drawn (bar 40 ms).
// Beside each wall time it prints the processor time of the run, which a busy
// machine does not inflate, and at the end the machine's load. Later screens
// add their figures here.
// A timed program; ctest runs it once, small, as a check. Needs a display; "tiles" or "picker"
// runs that part alone:
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/screen_bench [tiles] [picker]

#include <glib.h>
#include <gtkmm/box.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "app/widgets/theme_host.h"
#include "app/screen_context.h"
#include "app/services/ledger/database_service.h"
#include "app/widgets/currency_picker.h"
#include "app/widgets/transaction_tile.h"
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

constexpr int kTiles = 50;

Timings timeTiles(const std::vector<Transaction>& transactions, Gtk::Box& page, Gtk::Window& window) {
  Gtk::Box* column = nullptr;
  return timeRuns(
      [&] {
        column = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL));
        for (const auto& transaction : transactions)
          column->pack_start(*Gtk::manage(new TransactionTile(transaction)), Gtk::PACK_SHRINK);
        page.pack_start(*column, Gtk::PACK_SHRINK);
        column->show_all();
        waitForPaintedFrame(window);
        drawWhole(*column);
      },
      [&] {
        page.remove(*column);
        delete column;  // gtkmm keeps a removed managed widget alive
        waitForPaintedFrame(window);
        settleFrameClock();
      });
}

Timings timePicker(const ScreenContext& context, ModalHost& modalHost, Gtk::Window& window) {
  return timeRuns(
      [&] {
        showCurrencyPicker(context, "EUR");
        waitForPaintedFrame(window);
        drawWhole(*modalHost.topContent());
      },
      [&] {
        modalHost.dismissTop();
        while (modalHost.depth() > 0) g_main_context_iteration(nullptr, TRUE);
        waitForPaintedFrame(window);
        settleFrameClock();
      });
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  testkit::TempDataHome home;
  // Nothing reaches the network: a lookup the fresh rates miss fails at once.
  testkit::ScopedEnvironmentVariable ratesHost("VANDRELLE_FRANKFURTER_HOST", "http://127.0.0.1:9");
  if (!startScreenBench("screen_bench")) return 1;
  bench::storeReportBenchmarkData();
  auto everyTransaction = DatabaseService::getTransactions().wait();  // newest first
  const std::vector<Transaction> transactions(
      everyTransaction.begin(), everyTransaction.begin() + std::min<std::ptrdiff_t>(everyTransaction.size(), kTiles));

  ThemeHost::instance().apply(AppTheme::lightTheme());
  ProviderContainer container;
  ModalHost modalHost;
  SnackBarHost snackBarHost;
  modalHost.setTopmost(snackBarHost);
  ScreenContext context(modalHost, snackBarHost, container);
  Gtk::Window window;
  Gtk::ScrolledWindow scroller;
  Gtk::Box page(Gtk::ORIENTATION_VERTICAL);
  scroller.add(page);
  modalHost.setContent(scroller);
  window.set_default_size(420, 860);
  window.add(modalHost);
  window.show_all();
  waitForPaintedFrame(window);

  std::printf("screen timings, %d transactions in the store, median of %d runs\n", bench::kBenchmarkTransactions,
              kScreenRuns);
  if (partWanted(argc, argv, "tiles"))
    printTimings("50 tiles built, laid out, the frame painted, all drawn", timeTiles(transactions, page, window), 15);
  if (partWanted(argc, argv, "picker"))
    printTimings("currency picker opened, its frame painted, all drawn", timePicker(context, modalHost, window), 40);
  printLoad();
  DatabaseService::close();
  return 0;
}
