#pragma once

#include <array>
#include <utility>

#include "app/config/color.h"
#include "app/config/theme_data.h"

namespace vandrelle {

// The thirteen named colours every screen draws with; two constant palettes,
// light and dark. Screens ask AppTheme::of for the current one and never
// spell a colour themselves.
struct AppThemeColors : ThemeExtension {
  Color background;     // pages; text and icons on primary, secondary, tertiary and danger fills
  Color surface;        // cards, dialogs, sheets, navigation bar
  Color surfaceRaised;  // input fields
  Color primary;        // accent; snack bars of a completed action
  Color secondary;      // second accent; snack bars of an action with nothing to do
  Color tertiary;
  Color success;        // positive amounts and states
  Color danger;         // errors, negative amounts, destructive actions, failed actions
  Color textPrimary;
  Color textSecondary;  // subtitles, captions, unselected items, hints
  Color border;         // glass cards and input fields
  Color divider;
  Color outline;        // the same as border

  using NamedColor = std::pair<const char*, Color AppThemeColors::*>;
  // The thirteen colours by name, in palette order.
  static const std::array<NamedColor, 13>& namedColors();

  static const AppThemeColors& light();
  static const AppThemeColors& dark();

  // Each colour moved towards `other`'s by `t` when `other` is a palette;
  // this palette unchanged otherwise (null included).
  AppThemeColors lerp(const ThemeExtension* other, double t) const;

  bool operator==(const AppThemeColors&) const = default;
};

}  // namespace vandrelle
