#include "app/widgets/icon_badge.h"

#include <pangomm/fontdescription.h>
#include <pangomm/layout.h>

#include "app/config/theme_host.h"
#include "app/widgets/cairo_paint.h"
#include "app/widgets/material_icon.h"
#include "app/widgets/rounded_rectangle_fill.h"

namespace vandrelle {

namespace {

Pango::FontDescription glyphFont(int pixels) {
  Pango::FontDescription font("Material Icons");
  font.set_absolute_size(pixels * PANGO_SCALE);
  return font;
}

}  // namespace

IconBadgePainter::IconBadgePainter(std::uint32_t codePoint, BadgeShape shape)
    : codePoint_(codePoint),
      shape_(shape),
      glyph_(drawnTextLayout(glyphFont(shape.glyphSize), MaterialIcon::glyph(codePoint))) {}

void IconBadgePainter::setCodePoint(std::uint32_t codePoint) {
  if (codePoint == codePoint_) return;
  codePoint_ = codePoint;
  glyph_->set_text(MaterialIcon::glyph(codePoint));
}

void IconBadgePainter::paint(const Cairo::RefPtr<Cairo::Context>& cr, Color color, double x, double y) const {
  const Color fill = color.withOpacity(shape_.fillOpacity);
  cr->set_source_rgba(fill.r(), fill.g(), fill.b(), fill.a());
  fillRoundedRectangle(cr, x, y, shape_.size, shape_.size, shape_.cornerRadius);
  int width = 0, height = 0;
  glyph_->get_pixel_size(width, height);
  cr->set_source_rgba(color.r(), color.g(), color.b(), color.a());
  cr->move_to(x + (shape_.size - width) / 2.0, y + (shape_.size - height) / 2.0);
  glyph_->show_in_cairo_context(cr);
}

IconBadge::IconBadge(std::uint32_t codePoint, std::optional<Color> color, BadgeShape shape)
    : color_(color), painter_(codePoint, shape) {
  set_has_window(false);
  set_size_request(shape.size, shape.size);
  set_valign(Gtk::ALIGN_CENTER);
  // Drawn from the palette: redraw when the theme changes.
  ThemeHost::instance().signalChanged().connect(sigc::mem_fun(*this, &IconBadge::queue_draw));
}

IconBadge::IconBadge(std::uint32_t codePoint, Color AppThemeColors::*paletteColor) : IconBadge(codePoint, std::nullopt) {
  paletteColor_ = paletteColor;
}

Color IconBadge::color() const { return color_.value_or(ThemeHost::instance().colors().*paletteColor_); }

bool IconBadge::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  painter_.paint(cr, color(), 0, 0);
  return true;
}

}  // namespace vandrelle
