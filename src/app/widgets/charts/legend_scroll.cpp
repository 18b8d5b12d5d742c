/*
 * Puts a legend in a window that scrolls only up and down and takes no focus.
 */
#include "app/widgets/charts/legend_scroll.h"

namespace vandrelle {

void holdLegend(Gtk::ScrolledWindow& scroll, Gtk::Widget& legend) {
  scroll.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroll.set_can_focus(false);
  scroll.add(legend);
}

}  // namespace vandrelle
