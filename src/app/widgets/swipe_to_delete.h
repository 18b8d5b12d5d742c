#pragma once

#include <gtkmm/eventbox.h>
#include <gtkmm/gesturedrag.h>

#include <functional>

#include "app/widgets/frame_animator.h"

namespace vandrelle {

// Lets a row be swiped away from the end edge towards the start edge (right
// to left in a left-to-right layout). While it moves, the place it leaves
// shows `danger` with rounded corners and a white bin 20 px in from the end
// edge. Let go before kThreshold of the width, the row slides back; past
// it, the row stays swiped and `onSwiped` runs, whose owner then either
// removes the row or calls `restore`.
//
// The drag is taken only once it moves more sideways than up or down, so
// the row's own buttons still take taps and the page still scrolls.
//
// Threads: main loop only.
class SwipeToDelete : public Gtk::EventBox {
 public:
  static constexpr double kThreshold = 0.4;
  static constexpr double kCornerRadius = 16;
  static constexpr int kIconInset = 20;
  static constexpr int kIconSize = 20;

  // `child` is managed and becomes the row that moves.
  SwipeToDelete(Gtk::Widget& child, std::function<void()> onSwiped);

  // Slides the row back into place.
  void restore();
  // How far the row is moved towards the start edge, in pixels.
  double offset() const { return offset_; }
  bool swiped() const { return swiped_; }

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  // Signal handlers
  void onDragUpdate(double dx, double dy);
  void onDragEnd(double dx, double dy);

  void moveTo(double offset);
  // The drag's distance towards the start edge.
  double towardsStart(double dx) const;

  std::function<void()> onSwiped_;
  Glib::RefPtr<Gtk::GestureDrag> drag_;
  bool dragging_ = false;
  bool swiped_ = false;
  double offset_ = 0;
  double returnFrom_ = 0;
  FrameAnimator slideBack_;
};

}  // namespace vandrelle
