#include "app/config/app_theme.h"

#include <map>
#include <memory>

namespace vandrelle {
namespace {

ThemeData buildTheme(Brightness brightness, const AppThemeColors& palette) {
  return ThemeData{brightness, std::make_shared<AppThemeColors>(palette)};
}

std::string px(double value) { return std::to_string(static_cast<int>(value)) + "px"; }

struct GradientPair {
  LinearGradient dark;
  LinearGradient light;
};

const std::map<std::string, GradientPair, std::less<>>& accountGradients() {
  auto pair = [](std::uint32_t darkFrom, std::uint32_t darkTo, std::uint32_t lightFrom, std::uint32_t lightTo) {
    return GradientPair{{Color::fromRgb(darkFrom), Color::fromRgb(darkTo)},
                        {Color::fromRgb(lightFrom), Color::fromRgb(lightTo)}};
  };
  static const std::map<std::string, GradientPair, std::less<>> gradients = {
      {"checking", pair(0xD4A373, 0xC48B71, 0x8B5A2B, 0xA06A38)},
      {"savings", pair(0xE29578, 0xD17A5A, 0x9E5C41, 0x8B4D36)},
      {"broker", pair(0xFAEDCD, 0xE1D3B3, 0x5A4634, 0x423325)},
      {"equity", pair(0x6B8E23, 0x556B2F, 0x4A6B1E, 0x3A5518)},
      {"line_of_credit", pair(0x421E1E, 0x2C1414, 0xB33939, 0x8B2323)},
  };
  return gradients;
}

}  // namespace

std::string BoxDecoration::css() const {
  return "background-color: " + fill.css() + "; border: " + px(borderWidth) + " solid " + borderColor.css() +
         "; border-radius: " + px(borderRadius) + "; box-shadow: " + px(shadow.offsetX) + " " + px(shadow.offsetY) +
         " " + px(shadow.blurRadius) + " " + shadow.color.css() + ";";
}

const ThemeData& AppTheme::lightTheme() {
  static const ThemeData theme = buildTheme(Brightness::light, AppThemeColors::light());
  return theme;
}

const ThemeData& AppTheme::darkTheme() {
  static const ThemeData theme = buildTheme(Brightness::dark, AppThemeColors::dark());
  return theme;
}

const AppThemeColors& AppTheme::of(const ThemeData& theme) {
  if (const auto* colors = dynamic_cast<const AppThemeColors*>(theme.extension.get())) return *colors;
  return theme.brightness == Brightness::light ? AppThemeColors::light() : AppThemeColors::dark();
}

BoxDecoration AppTheme::glassCard(const ThemeData& theme, double borderRadius) {
  const auto& colors = of(theme);
  return BoxDecoration{colors.surface.withAlpha(200), colors.border, 1, borderRadius,
                       BoxShadow{Color{0, 0, 0, 40}, 0, 8, 24}};
}

LinearGradient AppTheme::accountGradient(const ThemeData& theme, std::string_view accountType) {
  const auto& gradients = accountGradients();
  if (auto found = gradients.find(accountType); found != gradients.end())
    return theme.brightness == Brightness::dark ? found->second.dark : found->second.light;
  const auto& colors = of(theme);
  return LinearGradient{colors.primary, colors.secondary};
}

}  // namespace vandrelle
