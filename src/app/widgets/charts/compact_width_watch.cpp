/*
 * Follows the toplevel window a widget sits in and reports when its width crosses a threshold. A
 * hierarchy change moves the size-allocate listener to the new toplevel, and each allocation
 * measures. A change found during allocation is delivered from an idle callback.
 */
#include "app/widgets/charts/compact_width_watch.h"

#include <glibmm/main.h>
#include <gtkmm/window.h>

namespace vandrelle {

CompactWidthWatch::CompactWidthWatch(Gtk::Widget& widget, int threshold, std::function<void(bool)> onChange)
    : widget_(widget), threshold_(threshold), onChange_(std::move(onChange)) {
  hierarchy_ = widget_.signal_hierarchy_changed().connect([this](Gtk::Widget*) { follow(widget_.get_toplevel()); });
  follow(widget_.get_toplevel());
}

CompactWidthWatch::~CompactWidthWatch() {
  hierarchy_.disconnect();
  allocation_.disconnect();
  // Cutting the idle connection keeps a pending callback from calling onChange_ after the watch is
  // gone.
  pending_.disconnect();
}

void CompactWidthWatch::follow(Gtk::Widget* toplevel) {
  allocation_.disconnect();
  // Outside a window, get_toplevel returns the topmost ancestor, which is not a toplevel, so
  // nothing is followed.
  if (!toplevel || !toplevel->get_is_toplevel()) return;
  allocation_ = toplevel->signal_size_allocate().connect(
      [this](Gtk::Allocation& allocation) { measure(allocation.get_width(), true); });
  // An unrealized window has no real width yet, so its first allocation does the measuring.
  if (toplevel->get_realized()) measure(toplevel->get_allocated_width(), false);
}

void CompactWidthWatch::measure(int windowWidth, bool deferred) {
  const bool compact = isCompactWidth(windowWidth, threshold_);
  if (compact == compact_) return;
  compact_ = compact;
  if (!deferred) {
    onChange_(compact);
    return;
  }
  // Changing sizes inside an allocation pass would be lost; a fresh pass
  // takes them.
  pending_.disconnect();
  // The idle reads compact_ when it runs, so several crossings before it fires deliver only the
  // latest state, once.
  pending_ = Glib::signal_idle().connect([this] {
    onChange_(compact_);
    return false;
  });
}

}  // namespace vandrelle
