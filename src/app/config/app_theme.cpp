#include "app/config/app_theme.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>

#include "app/config/contrast.h"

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
      // The dark equity pair is the design's #6B8E23 to #556B2F a shade deeper,
      // same hues: that one is a middle tone where no ink reaches 4.5:1.
      {"equity", pair(0x5A771D, 0x465826, 0x4A6B1E, 0x3A5518)},
      {"line_of_credit", pair(0x421E1E, 0x2C1414, 0xB33939, 0x8B2323)},
  };
  return gradients;
}

// Normal text needs 4.5:1 against what lies under it (WCAG 2.1 AA); the
// inks aim a little higher, as the thin strokes of small text never cover
// a whole pixel and so come out fainter than their colour.
constexpr double kReadableContrast = 5.0;

// Where a card's texts lie: its top-left corner and its middle.
std::array<Color, 2> underTheTexts(const LinearGradient& gradient) {
  return {gradient.from, Color::lerp(gradient.from, gradient.to, 0.5)};
}

double worstContrast(Color ink, const LinearGradient& gradient) {
  double worst = 21;
  for (Color under : underTheTexts(gradient)) worst = std::min(worst, contrastRatio(composite(ink, under), under));
  return worst;
}

// The dark ink, deepened towards black only as far as the gradient needs.
Color darkInkFor(const LinearGradient& gradient) {
  const Color ink = AppThemeColors::dark().background;
  Color deepened = ink;
  for (double t = 0; t <= 1.0001 && worstContrast(deepened, gradient) < kReadableContrast; t += 0.05)
    deepened = Color::lerp(ink, Color::fromRgb(0x000000), std::min(t, 1.0));
  return deepened;
}

}  // namespace

std::string BoxDecoration::css() const {
  const std::string boxShadow = shadow.color.alpha == 0 ? "none"
                                                         : px(shadow.offsetX) + " " + px(shadow.offsetY) + " " +
                                                               px(shadow.blurRadius) + " " + shadow.color.css();
  return "background-color: " + fill.css() + "; border: " + px(borderWidth) + " solid " + borderColor.css() +
         "; border-radius: " + px(borderRadius) + "; box-shadow: " + boxShadow + ";";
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

Color AppTheme::textOnGradient(const LinearGradient& gradient, double opacity) {
  const Color white = Color::fromRgb(0xFFFFFF);
  const Color dark = darkInkFor(gradient);
  const Color ink = worstContrast(white, gradient) >= worstContrast(dark, gradient) ? white : dark;
  double shown = opacity;
  while (shown < 1 && worstContrast(ink.withOpacity(shown), gradient) < kReadableContrast) shown += 0.02;
  return ink.withOpacity(std::min(shown, 1.0));
}

}  // namespace vandrelle
