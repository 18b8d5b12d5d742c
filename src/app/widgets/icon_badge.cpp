#include "app/widgets/icon_badge.h"

#include <pangomm/fontdescription.h>
#include <pangomm/layout.h>

#include "app/config/theme_host.h"
#include "platform/ui/cairo_shapes.h"
#include "app/widgets/material_icon.h"

namespace vandrelle {

IconBadgePainter::IconBadgePainter(Gtk::Widget& widget, std::uint32_t codePoint, BadgeShape shape)
    : widget_(widget), codePoint_(codePoint), shape_(shape) {}

void IconBadgePainter::setCodePoint(std::uint32_t codePoint) {
  if (codePoint == codePoint_) return;
  codePoint_ = codePoint;
  if (glyph_) glyph_->set_text(MaterialIcon::glyph(codePoint));
}

// A layout takes its context from the widget's style, which a widget still
// being built has yet to get from its parent: working it out then would be
// done for nothing, so the glyph is laid out at the first paint.
const Glib::RefPtr<Pango::Layout>& IconBadgePainter::glyph() const {
  if (!glyph_) {
    glyph_ = widget_.create_pango_layout(MaterialIcon::glyph(codePoint_));
    Pango::FontDescription font("Material Icons");
    font.set_absolute_size(shape_.glyphSize * PANGO_SCALE);
    glyph_->set_font_description(font);
  }
  return glyph_;
}

void IconBadgePainter::paint(const Cairo::RefPtr<Cairo::Context>& cr, Color color, double x, double y) const {
  const Color fill = color.withOpacity(shape_.fillOpacity);
  roundedRectangle(cr, x, y, shape_.size, shape_.size, shape_.cornerRadius);
  cr->set_source_rgba(fill.r(), fill.g(), fill.b(), fill.a());
  cr->fill();
  const Glib::RefPtr<Pango::Layout>& layout = glyph();
  int width = 0, height = 0;
  layout->get_pixel_size(width, height);
  cr->set_source_rgba(color.r(), color.g(), color.b(), color.a());
  cr->move_to(x + (shape_.size - width) / 2.0, y + (shape_.size - height) / 2.0);
  layout->show_in_cairo_context(cr);
}

IconBadge::IconBadge(std::uint32_t codePoint, std::optional<Color> color, BadgeShape shape)
    : color_(color), painter_(*this, codePoint, shape) {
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
