#pragma once

#include <gtkmm/box.h>
#include <gtkmm/window.h>

#include <memory>

#include "app/screen_context.h"
#include "platform/state/provider_container.h"
#include "platform/ui/modal_host.h"
#include "platform/ui/snack_bar_host.h"

// What the page benchmarks share around the page they time.
//
// Threads: the main thread of a benchmark.
namespace vandrelle::bench {

// Starts GTK and gtkmm, numbers in the "C" locale and the main-loop dispatch,
// as the app has them; false (with a line naming `program`) without a display.
bool startScreenBenchmark(const char* program);

// A shown window of the light theme with the modal host, the snack-bar host
// and an empty page, and the provider scope a page is built in.
class BenchPage {
 public:
  BenchPage(int width, int height);

  // A fresh provider scope (every provider computes again) and its context.
  const ScreenContext& freshScope();
  ProviderContainer& container() { return *container_; }
  Gtk::Window& window() { return window_; }
  // Shows managed `page` (built in the current scope) as the window's content.
  void show(Gtk::Widget& page);
  // Destroys the page shown and its scope, and lets the frame clock settle.
  void drop();

 private:
  ModalHost modalHost_;
  SnackBarHost snackBarHost_;
  Gtk::Window window_;
  Gtk::Box empty_;
  Gtk::Widget* page_ = nullptr;  // managed; deleted by drop()
  std::unique_ptr<ProviderContainer> container_;
  std::unique_ptr<ScreenContext> context_;
};

}  // namespace vandrelle::bench
