#pragma once

#include <gtkmm/drawingarea.h>

#include "app/config/color.h"

namespace vandrelle {

// The small square in a chart legend's row: 8 × 8 with corners of radius 2,
// filled with the colour of the row's section.
//
// Threads: main loop only.
class LegendSwatch : public Gtk::DrawingArea {
 public:
  explicit LegendSwatch(Color color);

  void setColor(Color color);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  Color color_;
};

}  // namespace vandrelle
