// What one frame of an animated theme change costs on a full page: the new
// style sheet, the restyle of every widget and a full paint. The theme host
// interpolates only while a frame fits in 16 ms.
#include <benchmark/benchmark.h>
#include <cairomm/context.h>
#include <cairomm/surface.h>
#include <glib.h>
#include <gtk/gtk.h>
#include <gtkmm/main.h>
#include <gtkmm/window.h>

#include <chrono>
#include <clocale>
#include <memory>

#include "app/widgets/theme_host.h"
#include "platform/async/main_loop.h"
#include "platform/ui/modal_host.h"
#include "platform/ui/snack_bar_host.h"
#include "tests/support/kit_page.h"

namespace vandrelle {
namespace {

// A shown window holding the kit page, made once.
Gtk::Window* kitWindow() {
  static Gtk::Window* window = [] {
    auto* w = new Gtk::Window();
    auto* host = Gtk::manage(new ModalHost());
    host->setContent(testkit::buildKitPage());
    host->setTopmost(*Gtk::manage(new SnackBarHost()));
    w->set_default_size(420, 860);
    w->add(*host);
    w->show_all();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < end) g_main_context_iteration(nullptr, FALSE);
    return w;
  }();
  return window;
}

void pumpUntilIdle() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

// Style sheet replaced, then the whole window restyled and painted.
void BM_InterpolatedFrameDrawn(benchmark::State& state) {
  auto* window = kitWindow();
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, 420, 860);
  auto cr = Cairo::Context::create(surface);
  const auto& light = AppThemeColors::light();
  const auto& dark = AppThemeColors::dark();
  int step = 0;
  for (auto _ : state) {
    const double t = (step++ % 12) / 12.0;
    ThemeHost::instance().apply(ThemeData{Brightness::dark, std::make_shared<AppThemeColors>(light.lerp(&dark, t))});
    gtk_widget_draw(GTK_WIDGET(window->gobj()), cr->cobj());
  }
}
BENCHMARK(BM_InterpolatedFrameDrawn)->Unit(benchmark::kMillisecond);

// Only the style sheet generated and parsed.
void BM_StyleSheetReload(benchmark::State& state) {
  kitWindow();
  int step = 0;
  for (auto _ : state) {
    const auto& theme = step++ % 2 ? AppTheme::darkTheme() : AppTheme::lightTheme();
    ThemeHost::instance().apply(theme);
    pumpUntilIdle();
  }
}
BENCHMARK(BM_StyleSheetReload)->Unit(benchmark::kMillisecond);

// A real animated change on the window's frame clock; reports the longest
// frame the host measured and whether it fell back to CSS transitions.
void BM_AnimatedChange(benchmark::State& state) {
  kitWindow();
  auto& host = ThemeHost::instance();
  std::int64_t worstUs = 0;
  int step = 0;
  for (auto _ : state) {
    host.changeTo(step++ % 2 ? AppTheme::lightTheme() : AppTheme::darkTheme());
    while (host.animating()) {
      g_main_context_iteration(nullptr, TRUE);
      worstUs = std::max<std::int64_t>(worstUs, host.lastFrameCost().count());
    }
  }
  state.counters["worst_frame_us"] = static_cast<double>(worstUs);
  state.counters["fell_back"] = host.usesColourTransitions() ? 1 : 0;
}
BENCHMARK(BM_AnimatedChange)->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace
}  // namespace vandrelle

int main(int argc, char** argv) {
  if (!gtk_init_check(&argc, &argv)) {
    fprintf(stderr, "theme_frame_bench needs a display; run it under xvfb-run\n");
    return 1;
  }
  Gtk::Main::init_gtkmm_internals();
  std::setlocale(LC_NUMERIC, "C");
  vandrelle::MainLoop::install();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
