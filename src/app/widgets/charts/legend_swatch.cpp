#include "app/widgets/charts/legend_swatch.h"

#include <gtkmm/drawingarea.h>

#include "platform/ui/cairo_shapes.h"

namespace vandrelle {

Gtk::Widget& legendSwatch(Color color) {
  auto* square = Gtk::manage(new Gtk::DrawingArea());
  square->set_size_request(8, 8);
  square->set_valign(Gtk::ALIGN_CENTER);
  square->signal_draw().connect([color](const Cairo::RefPtr<Cairo::Context>& cr) {
    roundedRectangle(cr, 0, 0, 8, 8, 2);
    cr->set_source_rgba(color.r(), color.g(), color.b(), color.a());
    cr->fill();
    return true;
  });
  return *square;
}

}  // namespace vandrelle
