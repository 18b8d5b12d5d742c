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
  static constexpr std::uint32_t kArrowBack = 0xE5C4;
  static constexpr std::uint32_t kCalendar = 0xE935;
  static constexpr std::uint32_t kCheck = 0xE5CA;
  static constexpr std::uint32_t kCheckCircle = 0xE86C;
  static constexpr std::uint32_t kChevronLeft = 0xE5CB;
  static constexpr std::uint32_t kChevronRight = 0xE5CC;
  static constexpr std::uint32_t kDelete = 0xE872;
  static constexpr std::uint32_t kDeleteOutline = 0xE92E;
  static constexpr std::uint32_t kError = 0xE000;
  static constexpr std::uint32_t kFingerprint = 0xE90D;
  static constexpr std::uint32_t kHistory = 0xE889;
  static constexpr std::uint32_t kLock = 0xE897;
  static constexpr std::uint32_t kMoreHorizontal = 0xE5D3;
  static constexpr std::uint32_t kMoreVertical = 0xE5D4;
  static constexpr std::uint32_t kPieChart = 0xE6C4;
  static constexpr std::uint32_t kSavings = 0xE2EB;
  static constexpr std::uint32_t kShield = 0xE32A;
  static constexpr std::uint32_t kWallet = 0xE850;

  explicit MaterialIcon(std::uint32_t codePoint, int size = 24);

  // The UTF-8 text that draws a stored code point in the packaged font
  // (packagedIconCodePoint).
  static std::string glyph(std::uint32_t codePoint);
};

}  // namespace vandrelle
