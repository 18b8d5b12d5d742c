#pragma once

#include <gtkmm/box.h>
#include <gtkmm/window.h>

#include "app/screen_context.h"
#include "platform/state/provider_container.h"
#include "platform/ui/modal_host.h"
#include "platform/ui/snack_bar_host.h"

// The start and the window that the page benchmarks share.
//
// Threads: the main thread of a benchmark.
namespace vandrelle::bench {

// Starts GTK and gtkmm with numbers in the "C" locale and the desktop's
// animations off, installs the main-loop dispatch and loads the preference
// store. False, with a line naming `program`, when there is no display.
bool startScreenBench(const char* program);

// A shown window of the light theme holding the app's modal host (the
// snack-bar host topmost) over a blank page, and the context pages are built
// with; once made, its first frame is painted.
class ScreenBenchHost {
 public:
  ScreenBenchHost(int width, int height);
  ScreenBenchHost(const ScreenBenchHost&) = delete;
  ScreenBenchHost& operator=(const ScreenBenchHost&) = delete;

  const ScreenContext& context() const { return context_; }
  ProviderContainer& container() { return container_; }
  ModalHost& modalHost() { return modalHost_; }
  Gtk::Window& window() { return window_; }
  // Puts the blank page back in place of the page shown.
  void showBlank() { modalHost_.setContent(blank_); }

 private:
  ProviderContainer container_;
  ModalHost modalHost_;
  SnackBarHost snackBarHost_;
  ScreenContext context_;
  Gtk::Window window_;
  Gtk::Box blank_{Gtk::ORIENTATION_VERTICAL};
};

}  // namespace vandrelle::bench
