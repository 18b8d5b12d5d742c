#pragma once

#include <gtkmm/widget.h>
#include <sigc++/connection.h>

#include <functional>

namespace vandrelle {

// The charts' compact test: a chart is compact while its window (the
// toplevel it sits in) is narrower than a threshold in logical pixels, 420
// for most charts and 460 for the net-worth composition.
inline constexpr int kChartCompactWidth = 420;
inline constexpr int kCompositionCompactWidth = 460;

constexpr bool isCompactWidth(int windowWidth, int threshold) { return windowWidth < threshold; }

// Follows the window of `widget` and calls `onChange` when its width
// crosses `threshold`, once per crossing (after the allocation that crossed,
// so the chart lays itself out again in a fresh pass). When the widget comes
// into a window that is already sized, the answer is known at once.
// Not compact until then.
//
// Ownership: a member of the widget it follows (borrows it).
// Threads: main loop only.
class CompactWidthWatch {
 public:
  CompactWidthWatch(Gtk::Widget& widget, int threshold, std::function<void(bool compact)> onChange);
  ~CompactWidthWatch();
  CompactWidthWatch(const CompactWidthWatch&) = delete;
  CompactWidthWatch& operator=(const CompactWidthWatch&) = delete;

  bool compact() const { return compact_; }

 private:
  void follow(Gtk::Widget* toplevel);
  void measure(int windowWidth, bool deferred);

  Gtk::Widget& widget_;
  int threshold_;
  std::function<void(bool)> onChange_;
  bool compact_ = false;
  sigc::connection hierarchy_;
  sigc::connection allocation_;
  sigc::connection pending_;
};

}  // namespace vandrelle
