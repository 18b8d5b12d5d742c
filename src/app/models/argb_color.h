#pragma once

#include <cstdint>

namespace vandrelle {

// A record's colour in its stored form: the 32-bit ARGB integer that
// categories and savings goals keep (alpha in bits 24-31, red 16-23, green
// 8-15, blue 0-7), written back unchanged. Channels read as fractions of 255.
//
// Why not `Color` (config/color.h): that is the drawing form of the theme
// target, which the engine does not link; records keep the integer so that a
// stored value goes back out bit for bit. A screen that paints a record's
// colour reads these channels.
class ArgbColor {
 public:
  // Only the low 32 bits of a stored integer count.
  explicit constexpr ArgbColor(std::int64_t value) : value_(static_cast<std::uint32_t>(value & 0xFFFFFFFF)) {}

  constexpr std::uint32_t value() const { return value_; }
  constexpr double alpha() const { return channel(24); }
  constexpr double red() const { return channel(16); }
  constexpr double green() const { return channel(8); }
  constexpr double blue() const { return channel(0); }

 private:
  constexpr double channel(int shift) const { return static_cast<double>((value_ >> shift) & 0xFF) / 255.0; }

  std::uint32_t value_;
};

}  // namespace vandrelle
