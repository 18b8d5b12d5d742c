/*
 * start line-buffers stdout and returns null when startGtkBench fails; otherwise the constructor
 * fills the store and shows the themed window until a frame is painted.
 */
#include "bench/benchmark_screen.h"


#include <cstdio>

#include "app/widgets/theme_host.h"
#include "bench/report_benchmark_store.h"
#include "bench/screen_timing.h"

namespace vandrelle::bench {

std::unique_ptr<BenchmarkScreen> BenchmarkScreen::start(const char* program) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (!startGtkBench(program)) return nullptr;
  return std::make_unique<BenchmarkScreen>();
}

BenchmarkScreen::BenchmarkScreen() {
  // Runs after the members are built, so the temporary data home and rate host already apply when
  // the store is written.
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
