/*
 * Tests AppTheme's choices of colour: which palette a theme yields, how palettes blend, the
 * gradient for each account type and brightness, the glass card's defaults, the generated style
 * sheet, and the text colour chosen on a gradient.
 */
#include "app/config/app_theme.h"
#include "app/config/contrast.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace vandrelle {
namespace {

// An extension that is not a palette.
struct OtherExtension : ThemeExtension {};

TEST(AppTheme, OfGivesTheCarriedPalette) {
  // The built-in themes carry their palette as an extension, and `of` returns it as is.
  EXPECT_EQ(AppThemeColors::light(), AppTheme::of(AppTheme::lightTheme()));
  EXPECT_EQ(AppThemeColors::dark(), AppTheme::of(AppTheme::darkTheme()));
}

TEST(AppTheme, OfWithoutAPaletteFollowsTheBrightness) {
  EXPECT_EQ(AppThemeColors::light(), AppTheme::of(ThemeData{Brightness::light, nullptr}));
  EXPECT_EQ(AppThemeColors::dark(), AppTheme::of(ThemeData{Brightness::dark, nullptr}));
  // A theme whose only extension is not a palette falls back to the palette matching its
  // brightness, just as a theme with none does.
  EXPECT_EQ(AppThemeColors::dark(), AppTheme::of(ThemeData{Brightness::dark, std::make_shared<OtherExtension>()}));
}

TEST(AppThemeColors, LerpHalfwayMovesEveryChannelHalfway) {
  const auto& light = AppThemeColors::light();
  const auto& dark = AppThemeColors::dark();
  const AppThemeColors mid = light.lerp(&dark, 0.5);
  for (const auto& [name, colour] : AppThemeColors::namedColors()) {
    const Color a = light.*colour, b = dark.*colour, m = mid.*colour;
    // Doubling the middle value allows rounding either way; for 139 and 212 the sum is 351, and a
    // middle of 175 or 176 gives a difference of 1.
    EXPECT_LE(std::abs(2 * m.red - (a.red + b.red)), 1) << name;
    EXPECT_LE(std::abs(2 * m.green - (a.green + b.green)), 1) << name;
    EXPECT_LE(std::abs(2 * m.blue - (a.blue + b.blue)), 1) << name;
    // Every named colour of the halfway palette must come out fully opaque.
    EXPECT_EQ(255, m.alpha) << name;
  }
  // The ends of the range must give the two palettes exactly, without rounding drift.
  EXPECT_EQ(light, light.lerp(&dark, 0));
  EXPECT_EQ(dark, light.lerp(&dark, 1));
}

TEST(AppThemeColors, LerpWithSomethingElseKeepsThePalette) {
  const auto& light = AppThemeColors::light();
  const OtherExtension other;
  // A null target or an extension that is not a palette leaves the palette unchanged whatever the
  // factor.
  EXPECT_EQ(light, light.lerp(nullptr, 0.5));
  EXPECT_EQ(light, light.lerp(&other, 0.5));
}

struct GradientCase {
  const char* type;
  Brightness brightness;
  std::uint32_t from;
  std::uint32_t to;
};

// Each case gives a type, a brightness and the expected start and end RGB. The empty type expects
// the same colours as crypto in dark.
const GradientCase kGradientCases[] = {
    {"broker", Brightness::dark, 0xFAEDCD, 0xE1D3B3},   // cream
    {"broker", Brightness::light, 0x5A4634, 0x423325},  // dark brown
    {"checking", Brightness::light, 0x8B5A2B, 0xA06A38},
    {"line_of_credit", Brightness::dark, 0x421E1E, 0x2C1414},
    {"crypto", Brightness::light, 0x8B5A2B, 0xD4A373},  // primary to secondary
    {"crypto", Brightness::dark, 0xD4A373, 0xE29578},
    {"", Brightness::dark, 0xD4A373, 0xE29578},
};

TEST(AppTheme, AccountGradientByTypeAndBrightness) {
  for (const auto& c : kGradientCases) {
    const auto& theme = c.brightness == Brightness::dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
    // The whole gradient is compared at once, and the failure message names the type and the
    // brightness.
    EXPECT_EQ((LinearGradient{Color::fromRgb(c.from), Color::fromRgb(c.to)}), AppTheme::accountGradient(theme, c.type))
        << c.type << (c.brightness == Brightness::dark ? " dark" : " light");
  }
}

TEST(AppTheme, GlassCardDefaultsToRadiusTwenty) {
  const auto card = AppTheme::glassCard(AppTheme::darkTheme());
  EXPECT_EQ(20, card.borderRadius);
  EXPECT_EQ(AppThemeColors::dark().surface.withAlpha(200), card.fill);
  EXPECT_EQ(AppThemeColors::dark().border, card.borderColor);
  EXPECT_EQ(1, card.borderWidth);
  EXPECT_EQ((Color{0, 0, 0, 40}), card.shadow.color);
  EXPECT_EQ(8, card.shadow.offsetY);
  EXPECT_EQ(24, card.shadow.blurRadius);
  // An explicit radius changes only the radius.
  EXPECT_EQ(16, AppTheme::glassCard(AppTheme::darkTheme(), 16).borderRadius);
}

TEST(AppTheme, StyleSheetDefinesThePaletteColours) {
  const std::string sheet = AppTheme::styleSheet(AppTheme::lightTheme());
  // Colours are written as rgba with the alpha to three decimals; 139,90,43 is 0x8B5A2B, the light
  // primary used in the checking gradient.
  EXPECT_NE(std::string::npos, sheet.find("@define-color vd_primary rgba(139,90,43,1.000);"));
  EXPECT_NE(std::string::npos, sheet.find("@define-color vd_surface rgba(235,225,213,1.000);"));
  EXPECT_EQ(std::string::npos, sheet.find("transition"));
  // Transitions appear only when the second argument asks for them.
  EXPECT_NE(std::string::npos, AppTheme::styleSheet(AppTheme::lightTheme(), true).find("transition"));
}

TEST(AppTheme, TextOnAGradientIsWhiteOnDarkGradientsAndDarkOnLightOnes) {
  struct Case {
    const char* type;
    const ThemeData* theme;
    bool white;
  };
  // Light gradients (broker and checking in dark) expect dark text; dark gradients (line of credit
  // in dark, everything listed in light) expect white.
  const Case cases[] = {{"broker", &AppTheme::darkTheme(), false},    {"checking", &AppTheme::darkTheme(), false},
                        {"line_of_credit", &AppTheme::darkTheme(), true}, {"broker", &AppTheme::lightTheme(), true},
                        {"checking", &AppTheme::lightTheme(), true}};
  for (const auto& c : cases) {
    const LinearGradient gradient = AppTheme::accountGradient(*c.theme, c.type);
    const Color main = AppTheme::textOnGradient(gradient);
    // The alpha is forced to 255 for the colour check, and opacity is checked separately just
    // below.
    EXPECT_EQ(c.white, main.withAlpha(255) == Color::fromRgb(0xFFFFFF)) << c.type;
    EXPECT_EQ(255, main.alpha) << c.type;
    // Faint texts keep at least their faintness, and become as opaque as they must to stay readable.
    EXPECT_GE(AppTheme::textOnGradient(gradient, 0.7).alpha, Color{}.withOpacity(0.7).alpha) << c.type;
    // The faint text is composited onto the gradient's start colour and must reach a 4.5 contrast
    // ratio there, the usual minimum for readable body text.
    EXPECT_GE(contrastRatio(composite(AppTheme::textOnGradient(gradient, 0.7), gradient.from), gradient.from), 4.5)
        << c.type;
  }
}

}  // namespace
}  // namespace vandrelle
