#pragma once

#include <string>
#include <string_view>

#include "app/config/app_theme_colors.h"
#include "app/config/color.h"
#include "app/config/theme_data.h"

namespace vandrelle {

struct BoxShadow {
  Color color;
  double offsetX = 0;
  double offsetY = 0;
  double blurRadius = 0;
};

// A box's fill, border, corners and shadow, for CSS and Cairo alike.
struct BoxDecoration {
  Color fill;
  Color borderColor;
  double borderWidth = 0;
  double borderRadius = 0;
  BoxShadow shadow;

  // The CSS declarations of this decoration (without a selector); a clear
  // shadow colour gives no shadow.
  std::string css() const;
};

// Two colours running from the top-left corner to the bottom-right one.
struct LinearGradient {
  Color from;
  Color to;
  bool operator==(const LinearGradient&) const = default;
};

// The app's two themes and the shared decorations every screen draws with.
// GTK-free: the GTK side turns `styleSheet` into one CSS provider.
class AppTheme {
 public:
  static const ThemeData& lightTheme();
  static const ThemeData& darkTheme();

  // The palette the theme carries; without one, the constant palette of the
  // theme's brightness.
  static const AppThemeColors& of(const ThemeData& theme);

  // Fill `surface` at alpha 200, a 1-unit `border` line, rounded corners and
  // one soft black shadow 8 units down.
  static BoxDecoration glassCard(const ThemeData& theme, double borderRadius = 20);

  // The card gradient of an account type; an unknown type runs from
  // `primary` to `secondary` of the theme's palette.
  static LinearGradient accountGradient(const ThemeData& theme, std::string_view accountType);

  // The colour of texts and icons drawn on `gradient` at `opacity` (0.7 for
  // the faint ones): white, or on a gradient too light for white the
  // palettes' dark ink (deepened towards black where it must be), whichever
  // reads better over the half of the gradient where the texts lie. A faint
  // text is made as much more opaque as it needs to keep 4.5:1 there.
  static Color textOnGradient(const LinearGradient& gradient, double opacity = 1);

  // The whole generated style sheet of a theme. With `colourTransitions`,
  // colours fade to their new values when the sheet is replaced.
  static std::string styleSheet(const ThemeData& theme, bool colourTransitions = false);
};

}  // namespace vandrelle
