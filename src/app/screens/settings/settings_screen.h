#pragma once

#include <gtkmm/revealer.h>
#include <gtkmm/scrolledwindow.h>

namespace vandrelle {

class ScreenContext;

// The settings page (shell page 7): the header "Settings" with its back arrow
// to the More page, fading in over kHeaderFadeMs, then the general section
// and the appearance-and-security section with equal gaps, at most kMaxWidth
// wide and centred, the whole page scrolling vertically. The cloud-sync
// block, built with the cloud screens, will sit between the two sections.
//
// Named "settings_screen"; the header "settings_header".
// Threads: main loop only.
class SettingsScreen : public Gtk::ScrolledWindow {
 public:
  static constexpr int kMaxWidth = 800;
  static constexpr unsigned kHeaderFadeMs = 400;

  explicit SettingsScreen(const ScreenContext& context);

 private:
  // Widgets
  Gtk::Revealer header_;
};

}  // namespace vandrelle
