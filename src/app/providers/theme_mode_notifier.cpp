/*
 * Converts theme modes to and from the stored preference text "ThemeMode.<name>". setTheme updates
 * the value before writing it, and build decodes the stored text, with anything unmatched giving
 * system.
 */
#include "app/providers/theme_mode_notifier.h"

#include "app/services/app_storage.h"
#include "app/services/preference_keys.h"

namespace vandrelle {
namespace {

constexpr char kStoredPrefix[] = "ThemeMode.";

}  // namespace

std::string themeModeName(ThemeMode mode) {
  switch (mode) {
    case ThemeMode::light:
      return "light";
    case ThemeMode::dark:
      return "dark";
    case ThemeMode::system:
      break;
  }
  // Placing the return after the switch also covers an enum value outside the three listed, which
  // then becomes "system".
  return "system";
}

void ThemeModeNotifier::setTheme(ThemeMode mode) {
  setState(mode);
  AppStorage::setString(preference_keys::kThemeMode, kStoredPrefix + themeModeName(mode));
}

ThemeMode ThemeModeNotifier::build(Ref&) {
  const auto stored = AppStorage::getString(preference_keys::kThemeMode);
  // The comparisons reuse themeModeName, so writing and reading always agree on the text; a
  // missing value matches neither and gives system.
  if (stored == kStoredPrefix + themeModeName(ThemeMode::dark)) return ThemeMode::dark;
  if (stored == kStoredPrefix + themeModeName(ThemeMode::light)) return ThemeMode::light;
  return ThemeMode::system;
}

}  // namespace vandrelle
