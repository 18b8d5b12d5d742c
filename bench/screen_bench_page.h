#pragma once

#include <gtkmm/widget.h>

#include <memory>

#include "app/screen_context.h"
#include "bench/screen_timing.h"
#include "platform/state/provider_container.h"

// What the page benchmarks share around the page they time.
//
// Threads: the main thread of a benchmark, with GTK started (startScreenBench).
namespace vandrelle::bench {

// A ScreenBenchWindow and the provider scope a page is built in.
class BenchPage {
 public:
  BenchPage(int width, int height);

  // A fresh provider scope (every provider computes again) and its context.
  const ScreenContext& freshScope();
  ProviderContainer& container() { return *container_; }
  Gtk::Window& window() { return rig_.window; }
  // Shows managed `page` (built in the current scope) as the window's
  // content; the modal host owns it from then on.
  void show(Gtk::Widget& page);
  // Destroys the page shown and its scope, and lets the frame clock settle.
  void drop();

 private:
  ScreenBenchWindow rig_;
  std::unique_ptr<ProviderContainer> container_;
  std::unique_ptr<ScreenContext> context_;
};

}  // namespace vandrelle::bench
