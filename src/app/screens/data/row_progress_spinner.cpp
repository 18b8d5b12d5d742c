/*
 * Builds the spinner with its progress bar and count, and feeds them from counts that are posted
 * to the main loop. progress() wraps showCount so that reports from the worker arrive on the main
 * loop and are dropped once this widget's liveness ends. Each count stores done and total.
 * paintBar reads them again on a theme change.
 */
#include "app/screens/data/row_progress_spinner.h"

#include "app/screens/data/row_progress_text.h"
#include "app/widgets/theme_host.h"
#include "platform/async/posted_progress.h"

namespace vandrelle {

RowProgressSpinner::RowProgressSpinner() : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 14) {
  set_name("row_progress_spinner");
  spinner_.set_name("modal_spinner");
  spinner_.get_style_context()->add_class("modal-spinner");
  spinner_.set_size_request(48, 48);
  spinner_.set_halign(Gtk::ALIGN_CENTER);
  spinner_.start();
  bar_.set_name("row_progress_bar");
  bar_.set_size_request(kBarWidth, kBarHeight);
  count_.set_name("row_progress_count");
  count_.get_style_context()->add_class("row-progress-count");
  pack_start(spinner_, Gtk::PACK_SHRINK);
  pack_start(bar_, Gtk::PACK_SHRINK);
  pack_start(count_, Gtk::PACK_SHRINK);
  show_all();
  // set_no_show_all after show_all keeps the bar and count hidden even if an ancestor calls
  // show_all; showCount shows them itself.
  bar_.set_no_show_all();
  count_.set_no_show_all();
  bar_.hide();
  count_.hide();
  // The fill is the palette's primary colour: follow a theme change.
  ThemeHost::instance().signalChanged().connect(sigc::mem_fun(*this, &RowProgressSpinner::paintBar));
}

RowProgress RowProgressSpinner::progress() {
  // Cross-thread: counts reach showCount through MainLoop::post.
  return RowProgress(postedToMainLoop(
      liveness_.guard([this](std::size_t done, std::size_t total) { showCount(done, total); })));
}

// Runs on the main loop only, through the posted, liveness-guarded callback built in progress().
void RowProgressSpinner::showCount(std::size_t done, std::size_t total) {
  done_ = done;
  total_ = total;
  count_.set_text(rowProgressText(done, total));
  paintBar();
  bar_.show();
  count_.show();
}

void RowProgressSpinner::paintBar() {
  bar_.setProgress(rowProgressShare(done_, total_), ThemeHost::instance().colors().primary);
}

}  // namespace vandrelle
