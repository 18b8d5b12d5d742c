#pragma once

#include <gtkmm/box.h>
#include <gtkmm/switch.h>

#include <memory>
#include <string>

#include "app/widgets/settings_tile.h"
#include "platform/async/liveness.h"
#include "platform/state/scoped_connection.h"

namespace vandrelle {

class ScreenContext;

// The settings page's appearance-and-security section: "Security" (the app
// lock switch, the second-factor row), "Danger Zone" (the account deletion)
// and "Appearance" (the dark-mode switch).
//
// App lock: the flag is read from `biometric_enabled` ("true" exactly) when
// the section is made. A tap on the row asks for the opposite, moving the
// switch for its value; either writes the preference, and only once the
// write has completed do the flag, the switch and the subtitle change (a
// failed write leaves them).
//
// Dark mode: the switch is on for the dark mode, and for the system mode
// while the desktop prefers dark (read again whenever the palette shown
// changes); moving it sets dark (on) or light (off), a tap on the row the
// opposite of what the switch shows.
//
// Two-Factor Auth: "Enabled" when the session's user has any factor, else
// "Not set up"; it opens the authenticator list (MfaSettingsScreen) as a
// full page above the shell and reads the factors again once that page
// closes, however it closes, and whenever another user takes the session's
// place (a deleted account, a sign-out).
//
// Rows named "settings_biometric_lock", "settings_two_factor",
// "settings_delete_account", "settings_dark_mode"; switches
// "biometric_lock_switch", "dark_mode_switch".
// Threads: main loop only; the context outlives the section.
class AppearanceSecuritySection : public Gtk::Box {
 public:
  static constexpr char kDeleteSubtitle[] = "Permanently remove your account and all data";

  explicit AppearanceSecuritySection(const ScreenContext& context);

 private:
  // Signal handlers
  bool onLockSwitchSet(bool on);
  bool onDarkSwitchSet(bool on);
  void writeLockFlag(bool on);
  void openTwoFactorPage();
  void onUserChanged(const std::string& userId);

  // Rebuild from state
  void showLockFlag();
  void showFactors();
  void showThemeMode();

  const ScreenContext& context_;
  bool lockEnabled_;
  bool showingState_ = false;  // set while the section moves a switch itself
  ScopedConnection themeWatch_;
  ScopedConnection userWatch_;
  std::string shownUserId_;  // whose factors the row shows; "" for none
  // The palette shown changes also when the desktop's preference does.
  ScopedConnection paletteWatch_;

  // Widgets
  Gtk::Switch* lockSwitch_;          // managed by its tile
  Gtk::Switch* darkSwitch_;          // managed by its tile
  GlassTile* lockTile_ = nullptr;     // managed by its row
  SettingsTile* factorTile_ = nullptr;

  Liveness liveness_;
};

}  // namespace vandrelle
