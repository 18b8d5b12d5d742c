#pragma once

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include <cstddef>

#include "app/widgets/progress_bar.h"
#include "platform/async/liveness.h"
#include "platform/async/row_progress.h"

namespace vandrelle {

// The spinner a long import or restore shows over the page, with how far it
// has come beside it: a thin bar and "12,000 of 50,000 rows"
// (rowProgressText), both hidden until the first count. The counts come
// from the worker through progress(), at most a few times a second
// (postedToMainLoop), so the window keeps up; counts that arrive once the
// spinner has gone are dropped.
//
// Threads: main loop only; the RowProgress that progress() gives is reported
// on the worker. Widgets named "modal_spinner" (the spinner, as the modal
// host's own), "row_progress_bar", "row_progress_count".
class RowProgressSpinner : public Gtk::Box {
 public:
  static constexpr int kBarWidth = 220;
  static constexpr int kBarHeight = 4;

  RowProgressSpinner();

  RowProgress progress();

 private:
  // Rebuild from state
  void showCount(std::size_t done, std::size_t total);
  void paintBar();

  // Widgets
  Gtk::Spinner spinner_;
  ProgressBar bar_{kBarHeight};
  Gtk::Label count_;

  std::size_t done_ = 0;
  std::size_t total_ = 0;
  Liveness liveness_;
};

}  // namespace vandrelle
