#pragma once

#include <gtkmm/drawingarea.h>

#include <cstdint>
#include <optional>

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

// An icon glyph in a colour on a small rounded square of that colour at a
// low opacity. Without a colour it follows the theme's `primary`.
//
// Threads: main loop only.
class IconBadge : public Gtk::DrawingArea {
 public:
  static constexpr int kSize = BadgeShape{}.size;

  IconBadge(std::uint32_t codePoint, std::optional<Color> color, BadgeShape shape = {});

  std::uint32_t codePoint() const { return codePoint_; }
  const BadgeShape& shape() const { return shape_; }

  Color color() const;

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  std::uint32_t codePoint_;
  std::optional<Color> color_;
  BadgeShape shape_;
};

}  // namespace vandrelle
