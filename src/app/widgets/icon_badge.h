#pragma once

#include <gtkmm/drawingarea.h>

#include <cstdint>
#include <optional>

#include "app/config/app_theme_colors.h"
#include "app/config/color.h"

namespace vandrelle {

// An icon glyph in a colour on a small rounded square of that colour at 10 %
// opacity. Without a colour it follows the theme's `primary`; given a colour
// of the palette (such as `&AppThemeColors::danger`) it follows that one.
//
// Threads: main loop only.
class IconBadge : public Gtk::DrawingArea {
 public:
  static constexpr int kSize = 40;

  IconBadge(std::uint32_t codePoint, std::optional<Color> color);
  IconBadge(std::uint32_t codePoint, Color AppThemeColors::*paletteColor);

  Color color() const;

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  std::uint32_t codePoint_;
  std::optional<Color> color_;
  Color AppThemeColors::*paletteColor_ = &AppThemeColors::primary;
};

}  // namespace vandrelle
