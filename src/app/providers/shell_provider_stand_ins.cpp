/*
 * Defines the theme-mode notifier, which stores its choice as "ThemeMode." plus a name, along with
 * the page-index and theme providers.
 */
#include "app/providers/shell_provider_stand_ins.h"

#include "app/services/app_storage.h"
#include "app/services/preference_keys.h"

namespace vandrelle {

void ThemeModeNotifier::setTheme(ThemeMode mode) {
  setState(mode);
  // Any value other than dark or light is stored as "system".
  const char* name = mode == ThemeMode::dark ? "dark" : mode == ThemeMode::light ? "light" : "system";
  AppStorage::setString(preference_keys::kThemeMode, std::string("ThemeMode.") + name);
}

ThemeMode ThemeModeNotifier::build(Ref&) {
  const auto stored = AppStorage::getString(preference_keys::kThemeMode);
  // A missing or unknown stored text falls through to ThemeMode::system.
  if (stored == "ThemeMode.dark") return ThemeMode::dark;
  if (stored == "ThemeMode.light") return ThemeMode::light;
  return ThemeMode::system;
}

const NotifierProvider<CurrentIndexNotifier> currentIndexProvider;
const NotifierProvider<ThemeModeNotifier> themeModeProvider;

}  // namespace vandrelle
