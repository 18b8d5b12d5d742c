#include "bench/benchmark_screen.h"

#include <gtk/gtk.h>
#include <gtkmm/main.h>

#include <clocale>
#include <cstdio>

#include "app/config/theme_host.h"
#include "bench/report_benchmark_store.h"
#include "bench/screen_timing.h"
#include "platform/async/main_loop.h"

namespace vandrelle::bench {

std::unique_ptr<BenchmarkScreen> BenchmarkScreen::start(const char* program) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (!gtk_init_check(nullptr, nullptr)) {
    std::fprintf(stderr, "%s needs a display: run it under xvfb-run\n", program);
    return nullptr;
  }
  Gtk::Main::init_gtkmm_internals();
  std::setlocale(LC_NUMERIC, "C");
  MainLoop::install();
  return std::make_unique<BenchmarkScreen>();
}

BenchmarkScreen::BenchmarkScreen() {
  storeReportBenchmarkData();
  ThemeHost::instance().apply(AppTheme::lightTheme());
  modalHost_.setTopmost(snackBarHost_);
  modalHost_.setContent(empty_);
  window_.set_default_size(1280, 1000);
  window_.add(modalHost_);
  window_.show_all();
  waitForPaintedFrame(window_);
}

}  // namespace vandrelle::bench
