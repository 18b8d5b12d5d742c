// What one paint of the category donut card costs with twenty sections, each
// titled, and the legend: painted onto an image surface, and each frame of
// the card's entrance on a real window (animation tick, layout and paint, as
// the frame clock runs them). A frame has 16 ms. Needs a display: run it
// under xvfb-run.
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
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_size.h"
#include "app/screen_context.h"
#include "app/services/ledger/database_service.h"
#include "app/widgets/charts/category_pie_chart.h"
#include "bench/screen_timing.h"
#include "platform/state/provider_container.h"
#include "platform/ui/modal_host.h"
#include "platform/ui/snack_bar_host.h"
#include "tests/support/temp_data_home.h"

namespace vandrelle {
namespace {

using Clock = std::chrono::steady_clock;

// Counts run through bench::sizeFor, which takes a larger and a smaller figure.
const int kPaints = bench::sizeFor(300, 10);
const int kEntrances = bench::sizeFor(5, 1);

// Each amount is 0.82 of the previous one: 2400, then 1968, then 1613.76, and so on. The sections
// therefore shrink steadily down to slivers. The last name is longer than the legend's width.
CategoryTotals twentyCategories() {
  const char* names[] = {"Housing and Utilities", "Groceries", "Restaurants and Bars", "Transportation", "Shopping",
                         "Entertainment", "Travel", "Health", "Education", "Pets", "Gifts", "Subscriptions",
                         "Debt Repayment", "Others", "Uncategorized", "Books", "Garden", "Sports", "Charity",
                         "A category whose name runs past the legend's width"};
  CategoryTotals figures = CategoryTotals::object();
  double amount = 2400;
  for (const char* name : names) {
    figures[name] = amount;
    amount *= 0.82;
  }
  return figures;
}

// The iteration never blocks, so the loop spins until the wall time has passed even when no events
// are pending.
void pumpFor(std::chrono::milliseconds duration) {
  const auto end = Clock::now() + duration;
  while (Clock::now() < end) g_main_context_iteration(nullptr, FALSE);
}

struct Figures {
  double median = 0;
  double worst = 0;
  std::size_t count = 0;
};

// Takes the vector by value and sorts it. The median is the upper middle value when the count is
// even, and an empty vector gives all zeros.
Figures summarise(std::vector<double> milliseconds) {
  if (milliseconds.empty()) return {};
  std::sort(milliseconds.begin(), milliseconds.end());
  return {milliseconds[milliseconds.size() / 2], milliseconds.back(), milliseconds.size()};
}

// A shown window with one card, in a world of its own.
class CardWindow {
 public:
  // context_ is built from the three members above it, which works because they are declared
  // before it and so are constructed first.
  explicit CardWindow(int width) : context_(modalHost_, snackBarHost_, container_) {
    auto* page = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL));
    page->set_border_width(16);
    // The page takes ownership of the card, so card_ is only a pointer, valid as long as the
    // window lives.
    card_ = Gtk::manage(new CategoryPieChart(context_, false));
    card_->setFigures(twentyCategories(), "EUR");
    page->pack_start(*card_, Gtk::PACK_SHRINK);
    modalHost_.setContent(*page);
    modalHost_.setTopmost(snackBarHost_);
    window_.set_default_size(width, 860);
    window_.add(modalHost_);
    window_.show_all();
  }

  CategoryPieChart& card() { return *card_; }
  Gtk::Window& window() { return window_; }

 private:
  // Declaration order matters here: context_ must come after the container and both hosts, and
  // window_ after modalHost_, which it shows.
  ProviderContainer container_;
  ModalHost modalHost_;
  SnackBarHost snackBarHost_;
  ScreenContext context_;
  Gtk::Window window_;
  CategoryPieChart* card_ = nullptr;  // managed by the page
};

// Waits 1.5 s for the entrance to finish, then draws the inner GlassCard straight onto an image
// surface sized to its allocation. Only the draw and the flush are timed.
Figures paintsOnImageSurface(int width) {
  CardWindow shown(width);
  pumpFor(std::chrono::milliseconds(1500));  // entrance over, layout settled
  GlassCard& card = shown.card().card();
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, card.get_allocated_width(), card.get_allocated_height());
  std::vector<double> times;
  for (int i = 0; i < kPaints; ++i) {
    // A new context for every paint, so no drawing state carries over from one paint to the next.
    auto cr = Cairo::Context::create(surface);
    const auto start = Clock::now();
    // Drawing directly, outside the frame clock, leaves out both the animation tick and layout.
    // This figure is the paint alone.
    gtk_widget_draw(GTK_WIDGET(card.gobj()), cr->cobj());
    surface->flush();
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  return summarise(times);
}

// Frame phases measured on the window's frame clock: from the update phase
// (where the entrance ticks) to the end of the paint.
class FrameTimes {
 public:
  // Times run from the clock's update signal to its after-paint signal. A frame is recorded only
  // if an update came before it since the last recording.
  explicit FrameTimes(Gtk::Window& window) : clock_(gtk_widget_get_frame_clock(GTK_WIDGET(window.gobj()))) {
    // The unary plus turns the capture-free lambda into the plain function pointer that G_CALLBACK
    // needs. Connecting swapped makes this the handler's first argument.
    update_ = g_signal_connect_swapped(clock_, "update", G_CALLBACK(+[](FrameTimes* self) {
                                         self->start_ = Clock::now();
                                       }), this);
    afterPaint_ = g_signal_connect_swapped(clock_, "after-paint", G_CALLBACK(+[](FrameTimes* self) {
                                             if (self->start_) {
                                               self->times_.push_back(std::chrono::duration<double, std::milli>(
                                                                          Clock::now() - *self->start_).count());
                                               self->start_.reset();
                                             }
                                           }), this);
  }
  // The handlers hold a raw this, so they must be disconnected before the object goes away.
  ~FrameTimes() {
    g_signal_handler_disconnect(clock_, update_);
    g_signal_handler_disconnect(clock_, afterPaint_);
  }
  std::vector<double> times() const { return times_; }

 private:
  GdkFrameClock* clock_;  // not owned
  gulong update_ = 0;
  gulong afterPaint_ = 0;
  std::optional<Clock::time_point> start_;
  std::vector<double> times_;
};

Figures entranceFrames(int width) {
  // Switches animations on explicitly, since the entrance is what these frames measure.
  Gtk::Settings::get_default()->property_gtk_enable_animations() = true;
  std::vector<double> all;
  for (int round = 0; round < kEntrances; ++round) {
    CardWindow shown(width);
    while (!gtk_widget_get_frame_clock(GTK_WIDGET(shown.window().gobj()))) g_main_context_iteration(nullptr, TRUE);
    FrameTimes frames(shown.window());
    while (!shown.card().finished()) g_main_context_iteration(nullptr, TRUE);
    const auto times = frames.times();
    all.insert(all.end(), times.begin(), times.end());
  }
  return summarise(all);
}

void report(const char* what, const Figures& figures) {
  std::printf("%-52s median %6.2f ms  slowest %6.2f ms  (%zu)\n", what, figures.median, figures.worst, figures.count);
}

}  // namespace
}  // namespace vandrelle

int main() {
  // startGtkBench returning false ends the run with status 1 before any window is made.
  if (!vandrelle::bench::startGtkBench("donut_bench")) return 1;
  vandrelle::testkit::TempDataHome home;
  using vandrelle::report;
  // Each width opens a fresh window of its own.
  report("card paint on an image surface, wide (720)", vandrelle::paintsOnImageSurface(720));
  report("card paint on an image surface, compact (380)", vandrelle::paintsOnImageSurface(380));
  report("entrance frames on the window, wide (720)", vandrelle::entranceFrames(720));
  report("entrance frames on the window, compact (380)", vandrelle::entranceFrames(380));
  vandrelle::DatabaseService::close();
  return 0;
}
