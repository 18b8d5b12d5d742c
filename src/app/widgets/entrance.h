#pragma once

#include <gdkmm/types.h>
#include <gtkmm/bin.h>

#include <chrono>

#include "app/widgets/frame_animator.h"

namespace vandrelle {

// How a component enters: after `delay` it fades from transparent to opaque
// over `duration` while sliding from an offset to its place. The offset is a
// fraction of the component's own size: `slideY` 0.05 starts 5 % of its
// height below, `slideX` 0.15 starts 15 % of its width to the right.
struct EntranceMotion {
  std::chrono::milliseconds delay{0};
  std::chrono::milliseconds duration{400};
  double slideX = 0;
  double slideY = 0;
};

// Wraps a component to play its entrance once, the first time it is shown
// (mapped). The progress is linear, on the frame clock; with the desktop's
// animations off the component is in place at once. Until the entrance starts
// the component is invisible but takes its space, so layouts do not jump.
//
// Threads: main loop only.
class Entrance : public Gtk::Bin {
 public:
  // `child` is managed and becomes the wrapped component.
  Entrance(Gtk::Widget& child, EntranceMotion motion);

  const EntranceMotion& motion() const { return motion_; }
  // A new delay, for a component that is reused before it is first shown
  // (a list's row bound to its place); once the entrance has started it
  // changes nothing.
  void setDelay(std::chrono::milliseconds delay);
  // 0 before the entrance, 1 once the component is in place.
  double progress() const { return animator_.progress(); }
  bool finished() const { return played_ && !animator_.running(); }
  // How far from its place the component is painted now.
  Gdk::Point paintOffset() const;

 protected:
  void on_map() override;
  void on_size_allocate(Gtk::Allocation& allocation) override;
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  void showProgress(double progress);

  EntranceMotion motion_;
  FrameAnimator animator_;
  bool played_ = false;
};

}  // namespace vandrelle
