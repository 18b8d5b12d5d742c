#pragma once

// TEMPORARY: the page index and the theme mode as the state providers will
// define them, so the shell builds before those land. Removed when the
// providers are merged; every user includes this one header for them.

#include <string>

#include "platform/state/notifier.h"

namespace vandrelle {

class CurrentIndexNotifier : public Notifier<int> {
 protected:
  int build(Ref&) override { return 0; }
};

enum class ThemeMode { system, light, dark };

class ThemeModeNotifier : public Notifier<ThemeMode> {
 public:
  void setTheme(ThemeMode mode);

 protected:
  ThemeMode build(Ref& ref) override;
};

extern const NotifierProvider<CurrentIndexNotifier> currentIndexProvider;
extern const NotifierProvider<ThemeModeNotifier> themeModeProvider;

}  // namespace vandrelle
