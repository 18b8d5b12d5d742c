#include "app/widgets/icon_badge.h"

#include <pangomm/fontdescription.h>
#include <pangomm/layout.h>

#include "app/config/theme_host.h"
#include "platform/ui/cairo_shapes.h"
#include "app/widgets/material_icon.h"

namespace vandrelle {

IconBadge::IconBadge(std::uint32_t codePoint, std::optional<Color> color) : codePoint_(codePoint), color_(color) {
  set_size_request(kSize, kSize);
  set_valign(Gtk::ALIGN_CENTER);
  // Drawn from the palette: redraw when the theme changes.
  ThemeHost::instance().signalChanged().connect(sigc::mem_fun(*this, &IconBadge::queue_draw));
}

IconBadge::IconBadge(std::uint32_t codePoint, Color AppThemeColors::*paletteColor) : IconBadge(codePoint, std::nullopt) {
  paletteColor_ = paletteColor;
}

Color IconBadge::color() const { return color_.value_or(ThemeHost::instance().colors().*paletteColor_); }

bool IconBadge::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const Color fill = color().withOpacity(0.10);
  const double size = std::min(get_allocated_width(), get_allocated_height());
  roundedRectangle(cr, 0, 0, size, size, 10);
  cr->set_source_rgba(fill.r(), fill.g(), fill.b(), fill.a());
  cr->fill();

  auto layout = create_pango_layout(MaterialIcon::glyph(codePoint_));
  Pango::FontDescription font("Material Icons");
  font.set_absolute_size(22 * PANGO_SCALE);
  layout->set_font_description(font);
  int width = 0, height = 0;
  layout->get_pixel_size(width, height);
  const Color ink = color();
  cr->set_source_rgba(ink.r(), ink.g(), ink.b(), ink.a());
  cr->move_to((size - width) / 2, (size - height) / 2);
  layout->show_in_cairo_context(cr);
  return true;
}

}  // namespace vandrelle
