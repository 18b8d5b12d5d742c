#pragma once

#include <gtkmm/widget.h>
#include <pangomm/layout.h>

#include <string>

#include "app/config/color.h"

namespace vandrelle {

// The ring's size and its centre text's font.
struct ProgressRingLook {
  int diameter = 44;
  double stroke = 4;
  int textPixels = 9;
  Pango::Weight textWeight = Pango::WEIGHT_BOLD;
};

// A circular progress ring `diameter` across: a track of `stroke` width in
// the raised surface colour and, over it, an arc from 12 o'clock clockwise
// to `progress` (0 to 1) in a given colour, with round ends; a short text
// (usually the percentage) at its centre in the main text colour. Drawn on
// its parent's window (it has none of its own). Its accessible role is a
// progress bar, named by the centre text.
//
// Threads: main loop only.
class ProgressRing : public Gtk::Widget {
 public:
  ProgressRing(const ProgressRingLook& look, Color colour, double progress, const std::string& centreText);

  // `progress` outside 0..1 (or not a number) shows as the nearest end.
  void setProgress(double progress, const std::string& centreText);

  double progress() const { return progress_; }
  Color colour() const { return colour_; }
  std::string centreText() const { return centre_->get_text(); }
  const ProgressRingLook& look() const { return look_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  ProgressRingLook look_;
  Color colour_;
  double progress_ = 0;
  Glib::RefPtr<Pango::Layout> centre_;
};

}  // namespace vandrelle
