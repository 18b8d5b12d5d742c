#pragma once

#include "app/screen_context.h"
#include "bench/screen_timing.h"
#include "platform/state/provider_container.h"

// The window and the screen context that the page benchmarks share.
//
// Threads: the main thread of a benchmark, with GTK started (startScreenBench)
// and the preference store loaded.
namespace vandrelle::bench {

// A ScreenBenchWindow with the provider container and the context pages are
// built with.
class ScreenBenchHost {
 public:
  ScreenBenchHost(int width, int height);
  ScreenBenchHost(const ScreenBenchHost&) = delete;
  ScreenBenchHost& operator=(const ScreenBenchHost&) = delete;

  const ScreenContext& context() const { return context_; }
  ProviderContainer& container() { return container_; }
  ModalHost& modalHost() { return rig_.modalHost; }
  Gtk::Window& window() { return rig_.window; }
  // Puts the blank page back in place of the page shown.
  void showBlank() { rig_.modalHost.setContent(rig_.blank); }

 private:
  ScreenBenchWindow rig_;
  ProviderContainer container_;
  ScreenContext context_;
};

}  // namespace vandrelle::bench
