#pragma once

#include <gtkmm/box.h>
#include <gtkmm/window.h>

#include <memory>

#include "platform/ui/modal_host.h"
#include "platform/ui/snack_bar_host.h"
#include "tests/support/scoped_environment_variable.h"
#include "tests/support/temp_data_home.h"

namespace vandrelle::bench {

// What a screen benchmark on the reports' benchmark store starts from: a
// temporary data home holding that store, no rate lookup reaching the
// network, GTK and the main loop started, and a shown 1280 × 1000 window of
// the light theme whose modal host shows an empty page until a benchmark
// sets its own.
//
// Threads: the main thread of a benchmark.
class BenchmarkScreen {
 public:
  // Null, after saying so, when there is no display.
  static std::unique_ptr<BenchmarkScreen> start(const char* program);
  BenchmarkScreen();

  ModalHost& modalHost() { return modalHost_; }
  SnackBarHost& snackBarHost() { return snackBarHost_; }
  Gtk::Window& window() { return window_; }
  // Shows the empty page again.
  void showEmpty() { modalHost_.setContent(empty_); }

 private:
  testkit::TempDataHome home_;
  // Nothing reaches the network: a lookup the fresh rates miss fails at once.
  testkit::ScopedEnvironmentVariable ratesHost_{"VANDRELLE_FRANKFURTER_HOST", "http://127.0.0.1:9"};
  ModalHost modalHost_;
  SnackBarHost snackBarHost_;
  Gtk::Window window_;
  Gtk::Box empty_;
};

}  // namespace vandrelle::bench
