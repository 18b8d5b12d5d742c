#pragma once

#include <cstdint>
#include <string>

namespace vandrelle {

// An 8-bit RGBA colour, as the palettes define them and CSS and Cairo use them.
//
// Why not `ArgbColor` (models/argb_color.h): that is the stored integer form
// of a record's colour in the engine; this one is the drawing form, with the
// mixing and CSS text that the theme needs, and lives in the theme target.
struct Color {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  std::uint8_t alpha = 255;

  // From 0xRRGGBB, opaque.
  static constexpr Color fromRgb(std::uint32_t rgb) {
    return Color{static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                 static_cast<std::uint8_t>(rgb), 255};
  }
  // From a record's stored 0xAARRGGBB (ArgbColor::value()).
  static constexpr Color fromArgb(std::uint32_t argb) {
    return Color{static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
                 static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 24)};
  }
  // Each channel moved from `a` towards `b` by `t` (0 gives a, 1 gives b).
  static Color lerp(Color a, Color b, double t);

  constexpr Color withAlpha(std::uint8_t a) const { return Color{red, green, blue, a}; }
  // The colour at `opacity` (0 to 1) of full alpha.
  Color withOpacity(double opacity) const;

  // Channels from 0 to 1, for Cairo.
  double r() const { return red / 255.0; }
  double g() const { return green / 255.0; }
  double b() const { return blue / 255.0; }
  double a() const { return alpha / 255.0; }

  // "rgba(139,90,43,0.784)", independent of the locale.
  std::string css() const;

  bool operator==(const Color&) const = default;
};

}  // namespace vandrelle
