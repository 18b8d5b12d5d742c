#pragma once

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include "app/widgets/charts/allocation_view.h"
#include "app/widgets/charts/legend_swatch.h"

namespace vandrelle {

// One row of an allocation donut's legend: the swatch, the label filling the
// row and the figures at its end; its accessible name is the two texts. A
// row is filled again in place when the records change, so a new build
// re-styles nothing.
//
// Named: "legend_row", with "legend_name" and "legend_figures".
// Threads: main loop only.
class LegendRowBox : public Gtk::Box {
 public:
  LegendRowBox();

  void fill(const AllocationLegendRow& row, bool compact);

 private:
  // Widgets
  LegendSwatch swatch_;
  Gtk::Label name_;
  Gtk::Label figures_;
};

}  // namespace vandrelle
