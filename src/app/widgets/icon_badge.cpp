#include "app/widgets/icon_badge.h"

#include "app/config/contrast.h"

#include <pangomm/fontdescription.h>
#include <pangomm/layout.h>

#include <map>
#include <utility>

#include "app/widgets/theme_host.h"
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

// One laid-out glyph per code point and size, drawn by every badge that shows
// it: the icon font's ligature tables make shaping even a single glyph cost
// about as much as a line of text, and lists show the same few icons again
// and again.
Glib::RefPtr<Pango::Layout> glyphLayout(std::uint32_t codePoint, int pixels) {
  static std::map<std::pair<std::uint32_t, int>, Glib::RefPtr<Pango::Layout>> layouts;
  const std::pair key{codePoint, pixels};
  auto found = layouts.find(key);
  if (found == layouts.end())
    found = layouts.emplace(key, drawnTextLayout(glyphFont(pixels), MaterialIcon::glyph(codePoint))).first;
  return found->second;
}

}  // namespace

IconBadgePainter::IconBadgePainter(std::uint32_t codePoint, BadgeShape shape)
    : codePoint_(codePoint), shape_(shape), glyph_(glyphLayout(codePoint, shape.glyphSize)) {}

void IconBadgePainter::setCodePoint(std::uint32_t codePoint) {
  if (codePoint == codePoint_) return;
  codePoint_ = codePoint;
  glyph_ = glyphLayout(codePoint, shape_.glyphSize);
}

void IconBadgePainter::paint(const Cairo::RefPtr<Cairo::Context>& cr, Color color, double x, double y) const {
  const Color fill = color.withOpacity(shape_.fillOpacity);
  cr->set_source_rgba(fill.r(), fill.g(), fill.b(), fill.a());
  fillRoundedRectangle(cr, x, y, shape_.size, shape_.size, shape_.cornerRadius);
  int width = 0, height = 0;
  glyph_->get_pixel_size(width, height);
  // The glyph stands out from its tint on a card by the 3:1 an icon needs:
  // drawn deeper where the colour itself does not.
  const auto& palette = ThemeHost::instance().colors();
  const Color glyph = edgeStandingOut(color, composite(fill, palette.surface), palette.textPrimary);
  cr->set_source_rgba(glyph.r(), glyph.g(), glyph.b(), glyph.a());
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
