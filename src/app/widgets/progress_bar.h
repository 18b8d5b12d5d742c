#pragma once

#include <gtkmm/widget.h>

#include "app/config/color.h"

namespace vandrelle {

// A flat progress bar `height` high with fully rounded ends: a track in the
// raised surface colour, filled from the left to `progress` (0 to 1) in a
// given colour, the fill cut by the track's rounded shape. As wide as its
// parent gives it. Drawn on its parent's window (it has none of its own).
// Its accessible role is a progress bar, named by the share it shows
// ("40%").
//
// Threads: main loop only.
class ProgressBar : public Gtk::Widget {
 public:
  explicit ProgressBar(int height);

  // `progress` outside 0..1 (or not a number) shows as the nearest end.
  void setProgress(double progress, Color fill);

  double progress() const { return progress_; }
  Color fill() const { return fill_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  double progress_ = 0;
  Color fill_;
};

}  // namespace vandrelle
