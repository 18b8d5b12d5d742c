/*
 * Implements Color's blending, opacity and CSS text; every computed channel passes through
 * channel(), which rounds and clamps it to 0–255.
 */
#include "app/config/color.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vandrelle {
namespace {

std::uint8_t channel(double value) { return static_cast<std::uint8_t>(std::clamp(std::round(value), 0.0, 255.0)); }

// b - a is computed as int, so it can be negative: mixing 200 towards 100 at t = 0.25 gives 200 +
// (-100 × 0.25) = 175.
std::uint8_t mix(std::uint8_t a, std::uint8_t b, double t) { return channel(a + (b - a) * t); }

}  // namespace

Color Color::lerp(Color a, Color b, double t) {
  return Color{mix(a.red, b.red, t), mix(a.green, b.green, t), mix(a.blue, b.blue, t), mix(a.alpha, b.alpha, t)};
}

Color Color::withOpacity(double opacity) const { return withAlpha(channel(opacity * 255.0)); }

std::string Color::css() const {
  char alphaText[16];
  // to_chars ignores the locale, so the decimal point is always a dot; alpha 200 gives 200/255 =
  // 0.78431…, written "0.784".
  auto end = std::to_chars(alphaText, alphaText + sizeof alphaText, a(), std::chars_format::fixed, 3).ptr;
  return "rgba(" + std::to_string(red) + "," + std::to_string(green) + "," + std::to_string(blue) + "," +
         std::string(alphaText, end) + ")";
}

}  // namespace vandrelle
