#include "app/widgets/cairo_paint.h"

namespace vandrelle {

Pango::FontDescription interFont(int pixels, Pango::Weight weight) {
  Pango::FontDescription font("Inter");
  font.set_absolute_size(pixels * PANGO_SCALE);
  font.set_weight(weight);
  return font;
}

void setSource(const Cairo::RefPtr<Cairo::Context>& cr, Color color, double opacity) {
  cr->set_source_rgba(color.r(), color.g(), color.b(), color.a() * opacity);
}

int pixelWidth(const Glib::RefPtr<Pango::Layout>& layout) {
  int width = 0, height = 0;
  layout->get_pixel_size(width, height);
  return width;
}

int pixelHeight(const Glib::RefPtr<Pango::Layout>& layout) {
  int width = 0, height = 0;
  layout->get_pixel_size(width, height);
  return height;
}

int naturalWidth(const Glib::RefPtr<Pango::Layout>& layout) {
  const int limit = layout->get_width();
  layout->set_width(-1);
  const int width = pixelWidth(layout);
  layout->set_width(limit);
  return width;
}

}  // namespace vandrelle
