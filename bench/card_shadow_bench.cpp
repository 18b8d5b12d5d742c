// What a glass card's paint costs with its shadow from the kept blurred
// mask, beside the same card with GTK's CSS box-shadow (blurred again in
// software at every paint), in the same run. Needs a display: run under
// xvfb-run.
#include <benchmark/benchmark.h>
#include <cairomm/context.h>
#include <cairomm/surface.h>
#include <glib.h>
#include <gtk/gtk.h>
#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/main.h>
#include <gtkmm/window.h>

#include <chrono>
#include <clocale>
#include <cstdio>

#include "app/widgets/glass_card.h"
#include "app/widgets/theme_host.h"
#include "platform/ui/widget_css.h"

namespace vandrelle {
namespace {

constexpr int kCardWidth = 372, kCardHeight = 220;

void pumpFor(std::chrono::milliseconds span) {
  const auto end = std::chrono::steady_clock::now() + span;
  while (std::chrono::steady_clock::now() < end) g_main_context_iteration(nullptr, FALSE);
}

// A shown window holding one card with room around it for its shadow.
Gtk::Widget& shownCard(Gtk::Widget& card) {
  auto* window = new Gtk::Window();
  card.set_size_request(kCardWidth, kCardHeight);
  card.set_margin_start(24);
  card.set_margin_end(24);
  card.set_margin_top(24);
  card.set_margin_bottom(48);
  window->add(card);
  window->show_all();
  pumpFor(std::chrono::milliseconds(300));
  return card;
}

// The card as it is drawn now: GlassCard, its shadow from the kept mask.
Gtk::Widget& keptMaskCard() {
  static Gtk::Widget& card = shownCard(*Gtk::manage(new GlassCard(*Gtk::manage(new Gtk::Label("Net Worth")))));
  return card;
}

// The same look with GTK's CSS shadow, as glass cards had it.
Gtk::Widget& cssShadowCard() {
  static Gtk::Widget& card = [] () -> Gtk::Widget& {
    auto* box = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL));
    box->get_style_context()->add_class("glass-card");
    addWidgetCss(*box, "border-radius: 20px; padding: 16px; box-shadow: 0 8px 24px rgba(0,0,0,0.157);");
    box->pack_start(*Gtk::manage(new Gtk::Label("Net Worth")));
    return shownCard(*box);
  }();
  return card;
}

void paintRepeatedly(benchmark::State& state, Gtk::Widget& card) {
  auto* window = card.get_toplevel();
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, window->get_allocated_width(),
                                             window->get_allocated_height());
  auto cr = Cairo::Context::create(surface);
  for (auto _ : state) gtk_widget_draw(GTK_WIDGET(window->gobj()), cr->cobj());
}

void BM_CardPaintWithKeptMask(benchmark::State& state) { paintRepeatedly(state, keptMaskCard()); }
BENCHMARK(BM_CardPaintWithKeptMask)->Unit(benchmark::kMicrosecond);

// The floor this change is measured against.
void BM_CardPaintWithCssBoxShadow(benchmark::State& state) { paintRepeatedly(state, cssShadowCard()); }
BENCHMARK(BM_CardPaintWithCssBoxShadow)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vandrelle

int main(int argc, char** argv) {
  if (!gtk_init_check(&argc, &argv)) {
    fprintf(stderr, "card_shadow_bench needs a display; run it under xvfb-run\n");
    return 1;
  }
  Gtk::Main::init_gtkmm_internals();
  std::setlocale(LC_NUMERIC, "C");
  vandrelle::ThemeHost::instance().apply(vandrelle::AppTheme::lightTheme());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
