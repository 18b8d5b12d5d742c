#pragma once

#include <gtkmm/box.h>
#include <gtkmm/window.h>

#include <memory>

#include "app/widgets/theme_host.h"
#include "app/screen_context.h"
#include "app/screens/budgeting/budgeting_screen.h"
#include "bench/screen_timing.h"
#include "platform/state/provider_container.h"
#include "platform/ui/modal_host.h"
#include "platform/ui/snack_bar_host.h"

namespace vandrelle::bench {

// What the budgeting benchmarks run the page in: a shown 1280 × 1000 window
// of the light theme with the modal and snack-bar hosts, and the page in a
// provider scope of its own, made afresh for each run.
//
// Threads: the main thread of a benchmark, with GTK started.
class BudgetingBenchWorld {
 public:
  BudgetingBenchWorld() {
    ThemeHost::instance().apply(AppTheme::lightTheme());
    modalHost_.setTopmost(snackBarHost_);
    modalHost_.setContent(empty_);
    window_.set_default_size(1280, 1000);
    window_.add(modalHost_);
    window_.show_all();
    waitForPaintedFrame(window_);
  }

  // A new provider scope, so every provider loads and computes again.
  void freshScope() {
    container_ = std::make_unique<ProviderContainer>();
    context_ = std::make_unique<ScreenContext>(modalHost_, snackBarHost_, *container_);
  }
  // A new page in the current scope, shown.
  BudgetingScreen& showPage() {
    page_ = Gtk::manage(new BudgetingScreen(*context_));
    modalHost_.setContent(*page_);
    return *page_;
  }
  // Drops the page and its scope, and lets the frame clock settle. The modal
  // host destroys the page it lets go of once the current event is over;
  // that runs before the scope the page watches goes.
  void dropPage() {
    modalHost_.setContent(empty_);
    page_ = nullptr;
    runPending();
    context_.reset();
    container_.reset();
    runPending();
    waitForPaintedFrame(window_);
    settleFrameClock();
  }

  Gtk::Window& window() { return window_; }
  ProviderContainer& container() { return *container_; }
  BudgetingScreen& page() { return *page_; }

 private:
  ModalHost modalHost_;
  SnackBarHost snackBarHost_;
  Gtk::Window window_;
  Gtk::Box empty_;
  std::unique_ptr<ProviderContainer> container_;
  std::unique_ptr<ScreenContext> context_;
  BudgetingScreen* page_ = nullptr;  // not owned: the modal host owns the page it shows
};

}  // namespace vandrelle::bench
