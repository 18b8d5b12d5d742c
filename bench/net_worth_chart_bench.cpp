// What the net-worth line chart costs: one paint of the whole card at
// 1280 × 390 with ten years of monthly points ("All", 120 points) and with
// 700 points, onto an image surface; and each frame of the 220 ms window
// change on a real window (animation tick, layout and paint, as the frame
// clock runs them), both when the points move (a slide) and when the charts
// cross-fade (a chip of another length). A frame has 16 ms. Needs a
// display: run it under xvfb-run.
#include <cairomm/context.h>
#include <cairomm/surface.h>
#include <glib.h>
#include <gtk/gtk.h>
#include <gtkmm/box.h>
#include <gtkmm/settings.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

#include "bench/bench_size.h"
#include "app/screen_context.h"
#include "app/services/ledger/calendar_month.h"
#include "app/services/ledger/database_service.h"
#include "app/widgets/charts/net_worth_chart.h"
#include "bench/screen_timing.h"
#include "platform/state/provider_container.h"
#include "platform/ui/modal_host.h"
#include "platform/ui/snack_bar_host.h"
#include "tests/support/temp_data_home.h"

namespace vandrelle {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1280;
const int kPaints = bench::sizeFor(300, 10);
const int kChanges = bench::sizeFor(12, 2);

std::vector<ReportRow> monthlySeries(int count) {
  std::vector<ReportRow> rows;
  CalendarMonth month(1970, 1);
  double value = 20000;
  for (int i = 0; i < count; ++i, month = month.next()) {
    value += (i % 7 < 4 ? 900 : -650) + (i % 13) * 40;
    rows.push_back({{"month", month.key()}, {"netWorth", value}});
  }
  return rows;
}

struct Figures {
  double median = 0;
  double worst = 0;
  std::size_t count = 0;
};

Figures summarise(std::vector<double> milliseconds) {
  if (milliseconds.empty()) return {};
  std::sort(milliseconds.begin(), milliseconds.end());
  return {milliseconds[milliseconds.size() / 2], milliseconds.back(), milliseconds.size()};
}

// A shown window with one chart, in a world of its own.
class ChartWindow {
 public:
  explicit ChartWindow(std::vector<ReportRow> series) : context_(modalHost_, snackBarHost_, container_) {
    auto* page = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL));
    chart_ = Gtk::manage(new NetWorthChart(
        context_, {.series = std::move(series), .currency = "EUR", .title = "Net Worth Trend", .showFilter = true}));
    page->pack_start(*chart_, Gtk::PACK_SHRINK);
    modalHost_.setContent(*page);
    modalHost_.setTopmost(snackBarHost_);
    window_.set_default_size(kWidth, 860);
    window_.add(modalHost_);
    window_.show_all();
    while (!chart_->finished() || chart_->card().get_allocated_width() < kWidth)
      g_main_context_iteration(nullptr, TRUE);
    bench::settleFrameClock();
  }

  NetWorthChart& chart() { return *chart_; }
  Gtk::Window& window() { return window_; }

 private:
  ProviderContainer container_;
  ModalHost modalHost_;
  SnackBarHost snackBarHost_;
  ScreenContext context_;
  Gtk::Window window_;
  NetWorthChart* chart_ = nullptr;  // managed by the page
};

Figures paintsOnImageSurface(int months) {
  ChartWindow shown(monthlySeries(months));
  shown.chart().chooseRange("All");
  bench::settleFrameClock();
  GlassCard& card = shown.chart().card();
  std::printf("    (card %d × %d, %zu points)\n", card.get_allocated_width(), card.get_allocated_height(),
              shown.chart().canvas().painter().data().points.size());
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, card.get_allocated_width(), card.get_allocated_height());
  std::vector<double> times;
  for (int i = 0; i < kPaints; ++i) {
    auto cr = Cairo::Context::create(surface);
    const auto start = Clock::now();
    gtk_widget_draw(GTK_WIDGET(card.gobj()), cr->cobj());
    surface->flush();
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  return summarise(times);
}

// Frame phases measured on the window's frame clock: from the update phase
// (where the change ticks) to the end of the paint.
class FrameTimes {
 public:
  explicit FrameTimes(Gtk::Window& window) : clock_(gtk_widget_get_frame_clock(GTK_WIDGET(window.gobj()))) {
    update_ = g_signal_connect_swapped(clock_, "update", G_CALLBACK(+[](FrameTimes* self) {
                                         self->start_ = Clock::now();
                                       }), this);
    afterPaint_ = g_signal_connect_swapped(clock_, "after-paint", G_CALLBACK(+[](FrameTimes* self) {
                                             if (self->start_ && self->recording_) {
                                               self->times_.push_back(std::chrono::duration<double, std::milli>(
                                                                          Clock::now() - *self->start_).count());
                                             }
                                             self->start_.reset();
                                           }), this);
  }
  ~FrameTimes() {
    g_signal_handler_disconnect(clock_, update_);
    g_signal_handler_disconnect(clock_, afterPaint_);
  }
  void record(bool on) { recording_ = on; }
  std::vector<double> times() const { return times_; }

 private:
  GdkFrameClock* clock_;  // not owned
  gulong update_ = 0;
  gulong afterPaint_ = 0;
  bool recording_ = false;
  std::optional<Clock::time_point> start_;
  std::vector<double> times_;
};

// The frames of kChanges window changes, each made by `change(round)`.
Figures changeFrames(int months, const std::function<void(NetWorthChart&, int)>& change) {
  ChartWindow shown(monthlySeries(months));
  FrameTimes frames(shown.window());
  for (int round = 0; round < kChanges; ++round) {
    change(shown.chart(), round);
    frames.record(true);
    while (shown.chart().canvas().changing()) g_main_context_iteration(nullptr, TRUE);
    frames.record(false);
    bench::settleFrameClock();
  }
  return summarise(frames.times());
}

void report(const char* what, const Figures& figures) {
  std::printf("  %-58s median %6.2f ms  slowest %6.2f ms  (%zu)  (bar under 16 ms)%s\n", what, figures.median,
              figures.worst, figures.count, figures.median >= 16 ? "  OVER" : "");
}

}  // namespace
}  // namespace vandrelle

int main() {
  if (!vandrelle::bench::startGtkBench("net_worth_chart_bench")) return 1;
  vandrelle::testkit::TempDataHome home;
  using vandrelle::NetWorthChart;
  using vandrelle::report;
  vandrelle::bench::printLoad();
  // The first window of the process paints several times slower for a few
  // seconds (GTK's own start-up work); a warm-up round keeps that out.
  vandrelle::paintsOnImageSurface(120);
  report("card paint, 120 points (\"All\")", vandrelle::paintsOnImageSurface(120));
  report("card paint, 700 points (\"All\")", vandrelle::paintsOnImageSurface(700));
  Gtk::Settings::get_default()->property_gtk_enable_animations() = true;
  report("window change frames, 120 months, slide (points move)",
         vandrelle::changeFrames(120, [](NetWorthChart& chart, int round) { chart.slideTo(round % 2 ? 60 : 100); }));
  report("window change frames, 120 months, chips (cross-fade)",
         vandrelle::changeFrames(120, [](NetWorthChart& chart, int round) { chart.chooseRange(round % 2 ? "1Y" : "All"); }));
  report("window change frames, 700 months, chips (cross-fade)",
         vandrelle::changeFrames(700, [](NetWorthChart& chart, int round) { chart.chooseRange(round % 2 ? "5Y" : "All"); }));
  vandrelle::bench::printLoad();
  vandrelle::DatabaseService::close();
  return 0;
}
