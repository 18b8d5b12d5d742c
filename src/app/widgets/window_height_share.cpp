/*
 * Keeps a panel's requested height at a share of its toplevel window's height, capped so that
 * topGap pixels stay free above it. Each change in the panel's hierarchy reconnects to the current
 * window's size_allocate, and each window allocation recomputes the height.
 */
#include "app/widgets/window_height_share.h"

#include <gtkmm/window.h>

#include <algorithm>
#include <cmath>

namespace vandrelle {

WindowHeightShare::WindowHeightShare(Gtk::Widget& panel, double share, int topGap)
    : panel_(panel), share_(share), topGap_(topGap) {
  hierarchy_ = panel_.signal_hierarchy_changed().connect([this](Gtk::Widget*) { onHierarchyChanged(); });
  // Run once now, as the panel may already sit in a window.
  onHierarchyChanged();
}

WindowHeightShare::~WindowHeightShare() {
  hierarchy_.disconnect();
  windowResize_.disconnect();
}

int WindowHeightShare::heightIn(int windowHeight, double share, int topGap) {
  // For a window 800 high, share 0.4 and gap 100: lround(320) = 320, under 700, so 320. For 80
  // high, share 0.5 and gap 100: min(40, -20) = -20, clamped to 0.
  return std::max(0, std::min(static_cast<int>(std::lround(windowHeight * share)), windowHeight - topGap));
}

void WindowHeightShare::onHierarchyChanged() {
  windowResize_.disconnect();
  auto* window = dynamic_cast<Gtk::Window*>(panel_.get_toplevel());
  if (!window) return;
  windowResize_ = window->signal_size_allocate().connect([this](Gtk::Allocation&) { follow(); });
  follow();
}

void WindowHeightShare::follow() {
  auto* window = dynamic_cast<Gtk::Window*>(panel_.get_toplevel());
  if (!window) return;
  int windowWidth = 0, windowHeight = 0;
  window->get_size(windowWidth, windowHeight);
  const int height = heightIn(windowHeight, share_, topGap_);
  int requestedWidth = 0, requestedHeight = 0;
  panel_.get_size_request(requestedWidth, requestedHeight);
  // Setting only on change keeps each window allocation from asking for yet another layout; -1
  // leaves the width unset.
  if (requestedHeight != height) panel_.set_size_request(-1, height);
}

}  // namespace vandrelle
