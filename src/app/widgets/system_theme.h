#pragma once

#include <sigc++/connection.h>
#include <sigc++/functors/slot.h>

#include "app/providers/theme_mode_notifier.h"

namespace vandrelle {

// Whether the desktop asks applications for a dark look (GTK's "prefer dark"
// setting, or a GTK theme whose name ends in "-dark"); while the object lives,
// `onChange` runs after either setting changes.
//
// Threads: main loop only.
class SystemTheme {
 public:
  explicit SystemTheme(sigc::slot<void()> onChange);
  ~SystemTheme();
  SystemTheme(const SystemTheme&) = delete;
  SystemTheme& operator=(const SystemTheme&) = delete;

  static bool prefersDark();
  // Whether the application shows the dark palette in `mode`: dark, or system
  // while the desktop prefers dark.
  static bool showsDark(ThemeMode mode);

 private:
  sigc::connection themeName_;
  sigc::connection preferDark_;
};

}  // namespace vandrelle
