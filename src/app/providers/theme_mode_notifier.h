#pragma once

#include <string>

#include "platform/state/notifier.h"

namespace vandrelle {

// How the application picks its palette: the desktop's preference, or always
// light or dark.
enum class ThemeMode { system, light, dark };

// "system", "light" or "dark".
std::string themeModeName(ThemeMode mode);

// The theme mode, kept in the preference `theme_mode` as "ThemeMode." and the
// mode's name. Only "ThemeMode.dark" and "ThemeMode.light" are read back;
// anything else, nothing included, means system. The preference is read once,
// when the provider is first used.
//
// Threads: main loop only.
class ThemeModeNotifier : public Notifier<ThemeMode> {
 public:
  // The value changes at once; the preference write is not awaited.
  void setTheme(ThemeMode mode);

 protected:
  ThemeMode build(Ref& ref) override;
};

}  // namespace vandrelle
