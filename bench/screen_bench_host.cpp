#include "bench/screen_bench_host.h"

#include <gtk/gtk.h>
#include <gtkmm/main.h>
#include <gtkmm/settings.h>

#include <clocale>
#include <cstdio>

#include "app/config/theme_host.h"
#include "app/services/app_storage.h"
#include "bench/screen_timing.h"
#include "platform/async/main_loop.h"

namespace vandrelle::bench {

bool startScreenBench(const char* program) {
  if (!gtk_init_check(nullptr, nullptr)) {
    std::fprintf(stderr, "%s needs a display: run it under xvfb-run\n", program);
    return false;
  }
  Gtk::Main::init_gtkmm_internals();
  std::setlocale(LC_NUMERIC, "C");
  Gtk::Settings::get_default()->property_gtk_enable_animations() = false;
  MainLoop::install();
  AppStorage::init().wait();
  return true;
}

ScreenBenchHost::ScreenBenchHost(int width, int height) : context_(modalHost_, snackBarHost_, container_) {
  ThemeHost::instance().apply(AppTheme::lightTheme());
  modalHost_.setTopmost(snackBarHost_);
  modalHost_.setContent(blank_);
  window_.set_default_size(width, height);
  window_.add(modalHost_);
  window_.show_all();
  waitForPaintedFrame(window_);
}

}  // namespace vandrelle::bench
