/*
 * Holds the two constant palettes and the table that names each colour field. palette() fills a
 * palette by walking namedColors in order, and lerp walks the same table. A colour added to the
 * struct must also be added to that table, or it is neither filled nor blended.
 */
#include "app/config/app_theme_colors.h"

#include <array>
#include <cstddef>

namespace vandrelle {
namespace {

// The rgb array is read by index against namedColors, so its order is the palette order: rgb[0]
// becomes background and rgb[12] becomes outline.
AppThemeColors palette(const std::array<std::uint32_t, 13>& rgb) {
  AppThemeColors colors;
  const auto& named = AppThemeColors::namedColors();
  // Writes through a pointer to member, so this one loop sets every field whatever its name.
  for (std::size_t i = 0; i < named.size(); ++i) colors.*named[i].second = Color::fromRgb(rgb[i]);
  return colors;
}

}  // namespace

const std::array<AppThemeColors::NamedColor, 13>& AppThemeColors::namedColors() {
  static const std::array<NamedColor, 13> named = {{
      {"background", &AppThemeColors::background},
      {"surface", &AppThemeColors::surface},
      {"surfaceRaised", &AppThemeColors::surfaceRaised},
      {"primary", &AppThemeColors::primary},
      {"secondary", &AppThemeColors::secondary},
      {"tertiary", &AppThemeColors::tertiary},
      {"success", &AppThemeColors::success},
      {"danger", &AppThemeColors::danger},
      {"textPrimary", &AppThemeColors::textPrimary},
      {"textSecondary", &AppThemeColors::textSecondary},
      {"border", &AppThemeColors::border},
      {"divider", &AppThemeColors::divider},
      {"outline", &AppThemeColors::outline},
  }};
  return named;
}

// `textSecondary` is a shade deeper than the design's #7A6A5E, same hue: that
// one reads at 4.0:1 on `surface`, under the 4.5:1 that small text needs.
const AppThemeColors& AppThemeColors::light() {
  static const AppThemeColors colors = palette({0xF9F6F0, 0xEBE1D5, 0xFDFBF7, 0x8B5A2B, 0xD4A373, 0xC48B71, 0x4A7C59,
                                                0xB33939, 0x3E3128, 0x64574D, 0xD6C8B8, 0xE3D4C4, 0xD6C8B8});
  return colors;
}

const AppThemeColors& AppThemeColors::dark() {
  static const AppThemeColors colors = palette({0x1E1A16, 0x2C2621, 0x38312B, 0xD4A373, 0xE29578, 0xFAEDCD, 0x7B9E87,
                                                0xD66868, 0xF9F6F0, 0xB5A89E, 0x423A33, 0x3E362F, 0x423A33});
  return colors;
}

AppThemeColors AppThemeColors::lerp(const ThemeExtension* other, double t) const {
  const auto* to = dynamic_cast<const AppThemeColors*>(other);
  if (!to) return *this;
  AppThemeColors mixed;
  // A field missing from namedColors would keep its default value in the mix rather than either
  // palette's.
  for (const auto& [name, colour] : namedColors()) mixed.*colour = Color::lerp(this->*colour, to->*colour, t);
  return mixed;
}

}  // namespace vandrelle
