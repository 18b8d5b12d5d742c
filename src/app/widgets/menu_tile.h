#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/widgets/glass_tile.h"

namespace vandrelle {

// A row of the More page: a glass card with radius 18, always in `primary`,
// always with a subtitle and a chevron.
class MenuTile : public GlassTile {
 public:
  static constexpr double kCornerRadius = 18;
  MenuTile(std::uint32_t icon, std::string title, std::string subtitle, std::function<void()> onTap)
      : GlassTile(TileContent{icon, std::move(title), std::move(subtitle), std::move(onTap), nullptr, std::nullopt},
                  kCornerRadius) {}
};

}  // namespace vandrelle
