#include "bench/screen_bench_page.h"

#include <gtk/gtk.h>
#include <gtkmm/main.h>

#include <clocale>
#include <cstdio>

#include "app/config/theme_host.h"
#include "bench/screen_timing.h"
#include "platform/async/main_loop.h"

namespace vandrelle::bench {

bool startScreenBenchmark(const char* program) {
  if (!gtk_init_check(nullptr, nullptr)) {
    std::fprintf(stderr, "%s needs a display: run it under xvfb-run\n", program);
    return false;
  }
  Gtk::Main::init_gtkmm_internals();
  std::setlocale(LC_NUMERIC, "C");
  MainLoop::install();
  return true;
}

BenchPage::BenchPage(int width, int height) {
  ThemeHost::instance().apply(AppTheme::lightTheme());
  modalHost_.setTopmost(snackBarHost_);
  modalHost_.setContent(empty_);
  window_.set_default_size(width, height);
  window_.add(modalHost_);
  window_.show_all();
  waitForPaintedFrame(window_);
}

const ScreenContext& BenchPage::freshScope() {
  container_ = std::make_unique<ProviderContainer>();
  context_ = std::make_unique<ScreenContext>(modalHost_, snackBarHost_, *container_);
  return *context_;
}

void BenchPage::show(Gtk::Widget& page) {
  page_ = &page;
  modalHost_.setContent(page);
}

void BenchPage::drop() {
  modalHost_.setContent(empty_);
  delete page_;  // gtkmm keeps a removed managed widget alive
  page_ = nullptr;
  context_.reset();
  container_.reset();
  runPending();
  waitForPaintedFrame(window_);
  settleFrameClock();
}

}  // namespace vandrelle::bench
