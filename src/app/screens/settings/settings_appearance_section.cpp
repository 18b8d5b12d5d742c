/*
 * Builds the security, danger-zone and appearance rows and keeps each switch and subtitle in step
 * with its source. The lock flag lives in lockEnabled_: it is read from storage at construction
 * and changes only after AppStorage::setString completes. The dark switch mirrors
 * themeModeProvider through showThemeMode, which runs on provider changes and on palette changes.
 * showingState_ is raised while the section moves a switch itself, so the state-set handlers let
 * those moves through without writing anything. Write completions and the two-factor page's close
 * callback are wrapped in liveness_.guard.
 */
#include "app/screens/settings/settings_appearance_section.h"

#include "app/widgets/system_theme.h"
#include "app/widgets/theme_host.h"
#include "app/providers/auth_providers.h"
#include "app/providers/providers.h"
#include "app/screen_context.h"
#include "app/screens/settings/mfa_settings_screen.h"
#include "app/screens/settings/settings_account_deletion.h"
#include "app/services/app_storage.h"
#include "app/services/cloud/auth_service.h"
#include "app/services/preference_keys.h"
#include "app/widgets/settings_section_title.h"
#include "app/widgets/material_icon.h"
#include "app/widgets/settings_tile.h"
#include "platform/backend/backend_client.h"

namespace vandrelle {
namespace {

namespace keys = preference_keys;

constexpr std::uint32_t kMoonIcon = 0xE51C;

// Returns a reference to a managed switch; the tile that receives it takes ownership once it is
// packed.
Gtk::Switch& rowSwitch(const char* name, const char* accessibleName) {
  auto* toggle = Gtk::manage(new Gtk::Switch());
  toggle->set_name(name);
  toggle->get_accessible()->set_name(accessibleName);
  return *toggle;
}

// Only the exact string "true" enables the lock; every other stored value reads as off.
bool storedLockFlag() { return AppStorage::getString(keys::kBiometricEnabled) == "true"; }

std::string userIdIn(ProviderContainer& container) {
  const auto& user = container.read(currentUserProvider);
  return user ? user->id : "";
}

}  // namespace

AppearanceSecuritySection::AppearanceSecuritySection(const ScreenContext& context)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, SettingsTile::kSectionRowGap),
      context_(context),
      lockEnabled_(storedLockFlag()),
      lockSwitch_(&rowSwitch("biometric_lock_switch", "Biometric Lock")),
      darkSwitch_(&rowSwitch("dark_mode_switch", "Dark Mode")) {
  set_name("appearance_security_section");

  pack_start(*Gtk::manage(new SettingsSectionTitle("Security")), Gtk::PACK_SHRINK);
  // A tap asks for the opposite of lockEnabled_, not of the switch's current position.
  ControlTile& lockRow = SettingsTile::withControl("settings_biometric_lock",
                                                   {MaterialIcon::kFingerprint, "Biometric Lock", "Disabled",
                                                    [this] { writeLockFlag(!lockEnabled_); }, lockSwitch_});
  lockTile_ = &lockRow.tile();
  pack_start(lockRow, Gtk::PACK_SHRINK);
  factorTile_ =
      &SettingsTile::named("settings_two_factor",
                           {MaterialIcon::kShield, "Two-Factor Auth", "Not set up", [this] { openTwoFactorPage(); }});
  pack_start(*factorTile_, Gtk::PACK_SHRINK);

  pack_start(*Gtk::manage(new SettingsSectionTitle("Danger Zone")), Gtk::PACK_SHRINK);
  // Each tap starts a fresh flow with a PageContext over this section, so the flow can tell when
  // the section leaves the screen; the returned task is dropped.
  TileContent deletion{MaterialIcon::kDelete, "Delete Account", kDeleteSubtitle, [this] {
                         runAccountDeletionFlow(context_, PageContext(context_.modalHost(), *this));
                       }};
  deletion.paletteColor = &AppThemeColors::danger;
  pack_start(SettingsTile::named("settings_delete_account", deletion), Gtk::PACK_SHRINK);

  pack_start(*Gtk::manage(new SettingsSectionTitle("Appearance")), Gtk::PACK_SHRINK);
  ProviderContainer& container = context.container();
  pack_start(SettingsTile::withControl("settings_dark_mode", {kMoonIcon, "Dark Mode", std::nullopt,
                                         [this, &container] {
                                           themeModeProvider.notifierIn(container).setTheme(
                                               darkSwitch_->get_active() ? ThemeMode::light : ThemeMode::dark);
                                         },
                                         darkSwitch_}),
             Gtk::PACK_SHRINK);

  // Connected with after = false so these handlers run before the default one; onLockSwitchSet
  // returns true to keep the switch's state from following its position.
  lockSwitch_->signal_state_set().connect(sigc::mem_fun(*this, &AppearanceSecuritySection::onLockSwitchSet), false);
  darkSwitch_->signal_state_set().connect(sigc::mem_fun(*this, &AppearanceSecuritySection::onDarkSwitchSet), false);
  themeWatch_ = container.watch(themeModeProvider, [this] { showThemeMode(); });
  // Without a backend client there is no user, and none to follow.
  if (BackendClient::isInitialized()) {
    // Seeding the id before watching means a notification that carries the same user does not
    // re-read the factors.
    shownUserId_ = userIdIn(container);
    userWatch_ = container.watch(currentUserProvider, [this, &container] { onUserChanged(userIdIn(container)); });
  }
  paletteWatch_ = sigc::connection(ThemeHost::instance().signalChanged().connect([this] { showThemeMode(); }));
  // The initial display runs after every watch is in place.
  showLockFlag();
  showFactors();
  showThemeMode();
  show_all();
}

bool AppearanceSecuritySection::onLockSwitchSet(bool on) {
  if (showingState_) return false;
  writeLockFlag(on);
  return true;  // the switch keeps its state until the write has completed
}

bool AppearanceSecuritySection::onDarkSwitchSet(bool on) {
  if (showingState_) return false;
  // Returning false lets the switch take its new state at once; the provider's notification then
  // calls showThemeMode, which sets the switch to whatever the mode resolves to.
  themeModeProvider.notifierIn(context_.container()).setTheme(on ? ThemeMode::dark : ThemeMode::light);
  return false;
}

void AppearanceSecuritySection::writeLockFlag(bool on) {
  // Once the write settles, success updates the flag and showLockFlag runs either way; after a
  // failure it puts the switch back to the unchanged lockEnabled_.
  auto settle = liveness_.guard([this, on](bool written) {
    if (written) lockEnabled_ = on;
    showLockFlag();
  });
  AppStorage::setString(keys::kBiometricEnabled, on ? "true" : "false")
      .then([settle] { settle(true); }, [settle](std::exception_ptr) { settle(false); });
}

// Another user (a deleted account, a sign-out) brings other factors; the
// same user's factors are read when the list closes.
void AppearanceSecuritySection::onUserChanged(const std::string& userId) {
  // "" stands for no user, so a sign-out, going from some id to "", still re-reads the factors.
  if (userId == shownUserId_) return;
  shownUserId_ = userId;
  showFactors();
}

void AppearanceSecuritySection::openTwoFactorPage() {
  // The guarded close callback re-reads the factors however the page closes.
  MfaSettingsScreen::open(context_, liveness_.guard([this] { showFactors(); }));
}

void AppearanceSecuritySection::showLockFlag() {
  // set_active emits state-set, so the flag is raised around both calls; setting both state and
  // position keeps them equal.
  showingState_ = true;
  lockSwitch_->set_state(lockEnabled_);
  lockSwitch_->set_active(lockEnabled_);
  showingState_ = false;
  lockTile_->setSubtitle(lockEnabled_ ? "Enabled" : "Disabled");
}

void AppearanceSecuritySection::showFactors() {
  // Any factor at all gives "Enabled"; the list is read synchronously from AuthService.
  factorTile_->setSubtitle(AuthService::getFactors().empty() ? "Not set up" : "Enabled");
}

void AppearanceSecuritySection::showThemeMode() {
  // showsDark resolves the system mode against the desktop's preference.
  const bool dark = SystemTheme::showsDark(context_.container().read(themeModeProvider));
  showingState_ = true;
  darkSwitch_->set_state(dark);
  darkSwitch_->set_active(dark);
  showingState_ = false;
}

}  // namespace vandrelle
