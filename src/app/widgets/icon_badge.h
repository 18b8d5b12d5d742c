#pragma once

#include <gtkmm/widget.h>
#include <pangomm/layout.h>

#include <cstdint>
#include <optional>

#include "app/config/app_theme_colors.h"
#include "app/config/color.h"

namespace vandrelle {

// The square's geometry: by default a 40 square with corners of 10, filled
// at 10 %, holding a 22 px glyph.
struct BadgeShape {
  int size = 40;
  double cornerRadius = 10;
  double fillOpacity = 0.10;
  int glyphSize = 22;
};

// Paints a badge of `shape`: the rounded square of a colour at the shape's
// opacity and the glyph in that colour. Lays the glyph out once, at the
// first paint, in `widget`'s Pango context, for every later paint.
//
// Threads: main loop only.
class IconBadgePainter {
 public:
  IconBadgePainter(Gtk::Widget& widget, std::uint32_t codePoint, BadgeShape shape);

  // With the badge's top left corner at (x, y).
  void paint(const Cairo::RefPtr<Cairo::Context>& cr, Color color, double x, double y) const;

  std::uint32_t codePoint() const { return codePoint_; }
  const BadgeShape& shape() const { return shape_; }
  // Another glyph in the same shape (a row shown again for other data).
  void setCodePoint(std::uint32_t codePoint);

 private:
  const Glib::RefPtr<Pango::Layout>& glyph() const;

  Gtk::Widget& widget_;
  std::uint32_t codePoint_;
  BadgeShape shape_;
  mutable Glib::RefPtr<Pango::Layout> glyph_;  // made at the first paint
};

// An icon glyph in a colour on a small rounded square of that colour at a
// low opacity. Without a colour it follows the theme's `primary`; given a
// colour of the palette (such as `&AppThemeColors::danger`) it follows that
// one. Drawn on its parent's window (it has none of its own), so lists of
// many rows stay cheap to show.
//
// Threads: main loop only.
class IconBadge : public Gtk::Widget {
 public:
  static constexpr int kSize = BadgeShape{}.size;

  IconBadge(std::uint32_t codePoint, std::optional<Color> color, BadgeShape shape = {});
  IconBadge(std::uint32_t codePoint, Color AppThemeColors::*paletteColor);

  std::uint32_t codePoint() const { return painter_.codePoint(); }
  const BadgeShape& shape() const { return painter_.shape(); }

  Color color() const;

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  std::optional<Color> color_;
  Color AppThemeColors::*paletteColor_ = &AppThemeColors::primary;
  IconBadgePainter painter_;
};

}  // namespace vandrelle
