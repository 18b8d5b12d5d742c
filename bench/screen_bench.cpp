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
// A timed program; not run by ctest. Needs a display:
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/screen_bench

#include <cairomm/context.h>
#include <cairomm/surface.h>
#include <glib.h>
#include <gtk/gtk.h>
#include <gtkmm/box.h>
#include <gtkmm/main.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/window.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <functional>
#include <vector>

#include "app/config/theme_host.h"
#include "app/screen_context.h"
#include "app/services/ledger/database_service.h"
#include "app/widgets/currency_picker.h"
#include "app/widgets/transaction_tile.h"
#include "bench/report_benchmark_store.h"
#include "platform/async/main_loop.h"
#include "platform/state/provider_container.h"
#include "platform/ui/modal_host.h"
#include "platform/ui/snack_bar_host.h"
#include "tests/support/scoped_environment_variable.h"
#include "tests/support/temp_data_home.h"

namespace {

using namespace vandrelle;
using Stopwatch = std::chrono::steady_clock;

constexpr int kRuns = 15;
constexpr int kTiles = 50;

double processorMilliseconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void print(const char* what, const std::vector<double>& walls, const std::vector<double>& processors, double bar) {
  const double wall = median(walls);
  std::printf("  %-56s %7.1f ms wall (fastest %5.1f) %7.1f ms processor   (bar under %.0f ms)%s\n", what, wall,
              *std::min_element(walls.begin(), walls.end()), median(processors), bar, wall >= bar ? "  OVER" : "");
}

// Runs the main loop until the window's frame clock has painted one more
// frame.
void waitForPaintedFrame(Gtk::Window& window) {
  GdkFrameClock* clock = gtk_widget_get_frame_clock(GTK_WIDGET(window.gobj()));
  bool painted = false;
  const gulong handler = g_signal_connect_swapped(
      clock, "after-paint", G_CALLBACK(+[](bool* flag) { *flag = true; }), &painted);
  gtk_widget_queue_draw(GTK_WIDGET(window.gobj()));
  while (!painted) g_main_context_iteration(nullptr, TRUE);
  g_signal_handler_disconnect(clock, handler);
}

void runPending() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

// Lets more than a refresh interval pass after the last frame, so that the
// frame clock starts the next frame as soon as it is asked for: the runs time
// the work of a frame, not the wait for the display's next refresh.
void settleFrameClock() {
  runPending();
  const auto until = Stopwatch::now() + std::chrono::milliseconds(40);
  while (Stopwatch::now() < until) {
    g_main_context_iteration(nullptr, FALSE);
    g_usleep(1000);
  }
}

// Draws the whole widget, scrolled out of view or not, as a frame would.
void drawWhole(Gtk::Widget& widget) {
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, std::max(1, widget.get_allocated_width()),
                                             std::max(1, widget.get_allocated_height()));
  auto cr = Cairo::Context::create(surface);
  gtk_widget_draw(widget.gobj(), cr->cobj());
  surface->flush();
}

struct Timings {
  std::vector<double> walls;
  std::vector<double> processors;
};

// Times `run` kRuns times after one warm-up; `reset` runs between the runs,
// untimed.
Timings timeRuns(const std::function<void()>& run, const std::function<void()>& reset) {
  run();
  reset();
  Timings timings;
  for (int i = 0; i < kRuns; ++i) {
    const auto start = Stopwatch::now();
    const double processorStart = processorMilliseconds();
    run();
    timings.walls.push_back(std::chrono::duration<double, std::milli>(Stopwatch::now() - start).count());
    timings.processors.push_back(processorMilliseconds() - processorStart);
    reset();
  }
  return timings;
}

void printLoad() {
  std::printf("machine load (uptime):");
  std::fflush(stdout);
  if (std::FILE* uptime = popen("uptime", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, uptime)) std::printf(" %s", line);
    pclose(uptime);
  }
}

}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  testkit::TempDataHome home;
  // Nothing reaches the network: a lookup the fresh rates miss fails at once.
  testkit::ScopedEnvironmentVariable ratesHost("VANDRELLE_FRANKFURTER_HOST", "http://127.0.0.1:9");
  if (!gtk_init_check(nullptr, nullptr)) {
    std::fprintf(stderr, "screen_bench needs a display: run it under xvfb-run\n");
    return 1;
  }
  Gtk::Main::init_gtkmm_internals();
  std::setlocale(LC_NUMERIC, "C");
  MainLoop::install();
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
              kRuns);
  Gtk::Box* column = nullptr;
  const auto tiles = timeRuns(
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
        page.remove(*column);  // managed: destroyed once removed
        waitForPaintedFrame(window);
        settleFrameClock();
      });
  print("50 tiles built, laid out, the frame painted, all drawn", tiles.walls, tiles.processors, 15);

  const auto picker = timeRuns(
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
  print("currency picker opened, its frame painted, all drawn", picker.walls, picker.processors, 40);
  printLoad();
  DatabaseService::close();
  return 0;
}
