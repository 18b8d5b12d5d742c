#pragma once

#include "app/widgets/glass_tile.h"

namespace vandrelle {

// A row of the settings page: a glass card with radius 16; the colour of the
// icon is the given one or `primary`.
class SettingsTile : public GlassTile {
 public:
  static constexpr double kCornerRadius = 16;
  explicit SettingsTile(const TileContent& content) : GlassTile(content, kCornerRadius) {}
};

}  // namespace vandrelle
