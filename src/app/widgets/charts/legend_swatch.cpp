/*
 * Draws a small rounded square in a settable colour.
 */
#include "app/widgets/charts/legend_swatch.h"

#include "platform/ui/cairo_shapes.h"

namespace vandrelle {

LegendSwatch::LegendSwatch(Color color) : color_(color) {
  set_size_request(8, 8);
  set_valign(Gtk::ALIGN_CENTER);
}

void LegendSwatch::setColor(Color color) {
  // An unchanged colour queues no redraw.
  if (color == color_) return;
  color_ = color;
  queue_draw();
}

bool LegendSwatch::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  // Drawn 8 × 8 at the top-left, matching the size request.
  roundedRectangle(cr, 0, 0, 8, 8, 2);
  cr->set_source_rgba(color_.r(), color_.g(), color_.b(), color_.a());
  cr->fill();
  return true;
}

}  // namespace vandrelle
