/*
 * Provides font, colour and measuring helpers for custom-drawn widgets. Every layout comes from
 * one Pango context made from the default screen, so drawn text does not depend on any widget's
 * style.
 */
#include "app/widgets/cairo_paint.h"

#include <gdk/gdk.h>
#include <gtk/gtk.h>

namespace vandrelle {
namespace {

Glib::RefPtr<Pango::Context> makeDrawnTextContext() {
  PangoContext* context = gdk_pango_context_get();
  pango_context_set_language(context, gtk_get_default_language());
  pango_context_set_base_dir(context, PANGO_DIRECTION_LTR);
  return Glib::wrap(context);
}

}  // namespace

Pango::FontDescription interFont(int pixels, Pango::Weight weight) {
  Pango::FontDescription font("Inter");
  // The size is absolute, in device units scaled by PANGO_SCALE, so 14 gives 14 pixels whatever
  // the screen's resolution.
  font.set_absolute_size(pixels * PANGO_SCALE);
  font.set_weight(weight);
  return font;
}

Glib::RefPtr<Pango::Layout> drawnTextLayout(const Pango::FontDescription& font, const Glib::ustring& text) {
  // The context is a function-local static: it is made on the first call and reused by every later
  // layout.
  static const Glib::RefPtr<Pango::Context> context = makeDrawnTextContext();
  auto layout = Pango::Layout::create(context);
  layout->set_font_description(font);
  layout->set_single_paragraph_mode(true);
  layout->set_text(text);
  return layout;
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
  // A width of -1 removes the limit for the measurement; the old limit is then put back, so the
  // layout is left as it was.
  layout->set_width(-1);
  const int width = pixelWidth(layout);
  layout->set_width(limit);
  return width;
}

}  // namespace vandrelle
