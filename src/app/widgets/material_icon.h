#pragma once

#include <gtkmm/label.h>

#include <cstdint>
#include <string>

namespace vandrelle {

// One glyph of the Material icon font, by the code point that records store
// (0xE5CC is the chevron).
//
// Threads: main loop only.
class MaterialIcon : public Gtk::Label {
 public:
  // The glyphs that several screens draw.
  static constexpr std::uint32_t kChevronLeft = 0xE5CB;
  static constexpr std::uint32_t kChevronRight = 0xE5CC;
  static constexpr std::uint32_t kDelete = 0xE872;
  static constexpr std::uint32_t kDeleteOutline = 0xE92E;
  static constexpr std::uint32_t kShield = 0xE32A;

  explicit MaterialIcon(std::uint32_t codePoint, int size = 24);

  // The UTF-8 text that draws a stored code point in the packaged font
  // (packagedIconCodePoint).
  static std::string glyph(std::uint32_t codePoint);
};

}  // namespace vandrelle
