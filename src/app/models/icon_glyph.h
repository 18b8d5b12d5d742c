#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace vandrelle {

// An icon as a code point in an icon font; the records store it this way and
// the screens draw it with that font.
class IconGlyph {
 public:
  static constexpr char kMaterialIcons[] = "MaterialIcons";

  explicit IconGlyph(std::uint32_t codePoint, std::optional<std::string> fontFamily = kMaterialIcons,
                     bool mirroredInRightToLeft = false)
      : codePoint_(codePoint), fontFamily_(std::move(fontFamily)), mirroredInRightToLeft_(mirroredInRightToLeft) {}

  std::uint32_t codePoint() const { return codePoint_; }
  // None for an icon without a font family.
  const std::optional<std::string>& fontFamily() const { return fontFamily_; }
  // Drawn mirrored in right-to-left layouts.
  bool mirroredInRightToLeft() const { return mirroredInRightToLeft_; }

 private:
  std::uint32_t codePoint_;
  std::optional<std::string> fontFamily_;
  bool mirroredInRightToLeft_;
};

}  // namespace vandrelle
