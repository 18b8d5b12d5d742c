/*
 * Builds the "Cloud & Sync" settings block and keeps it in step with the session, the current user
 * and the sync status. When the backend is ready, the constructor subscribes to three providers.
 * Each notification, like the pause flip, runs rebuild(), which throws away every tile and adds
 * them again from the current state. The tile actions lead to secureAccount, flipPause,
 * triggerSync and handleSignOut. Those that start asynchronous work report its outcome in a
 * floating snack bar only while the block is still shown, checked through a PageContext taken
 * before the work starts.
 */
#include "app/screens/settings/cloud_sync_section.h"

#include <glibmm/main.h>
#include <gtkmm/switch.h>

#include <iostream>

#include "app/services/cloud/supabase_config.h"
#include "app/providers/auth_providers.h"
#include "app/providers/sync_status_provider.h"
#include "app/screen_context.h"
#include "app/screens/auth/auth_screen.h"
#include "app/screens/settings/sync_status_texts.h"
#include "app/services/app_storage.h"
#include "app/services/cloud/auth_service.h"
#include "app/services/cloud/cloud_failure_text.h"
#include "app/services/cloud/sync_service.h"
#include "app/services/preference_keys.h"
#include "app/utils/confirmation_dialog.h"
#include "app/widgets/settings_section_title.h"
#include "app/widgets/settings_tile.h"
#include "app/screens/settings/upgrade_account_dialog.h"
#include "app/widgets/material_icon.h"
#include "platform/async/error_message.h"
#include "platform/backend/backend_client.h"
#include "platform/ui/page_context.h"

namespace vandrelle {
namespace {

namespace keys = preference_keys;

constexpr std::uint32_t kSignInIcon = 0xE853;
constexpr std::uint32_t kLinkedIcon = 0xE7FD;

// Without a connected backend client there is no session to follow.
bool backendReady() { return SupabaseConfig::looksConfigured() && BackendClient::isInitialized(); }

// Only the exact string "true" counts as paused; an unset or any other value reads as active.
bool storedPauseFlag() { return AppStorage::getString(keys::kSyncPaused) == "true"; }

void floating(SnackBarHost& snackBars, std::string message, SnackBarTone tone) {
  snackBars.show(SnackBar{.message = std::move(message), .style = SnackBarStyle::floating, .tone = tone});
}

// A signed-in session whose user is missing is treated like an anonymous account, so it gets the
// secure and sign-in tiles.
bool isAnonymous(const std::optional<AuthUser>& user) { return !user || user->isAnonymous; }

// Syncing wins over the schema state: a running sync shows the sync icon even when the schema is
// missing.
std::uint32_t statusIcon(const SyncStatus& status) {
  if (status.isSyncing) return CloudSyncSection::kSyncIcon;
  return status.schemaReady ? CloudSyncSection::kCloudIcon : CloudSyncSection::kCloudOffIcon;
}

}  // namespace

CloudSyncSection::CloudSyncSection(const ScreenContext& context)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, SettingsTile::kSectionRowGap), context_(context), paused_(storedPauseFlag()) {
  set_name("cloud_sync_section");
  pack_start(*Gtk::manage(new SettingsSectionTitle("Cloud & Sync")), Gtk::PACK_SHRINK);
  pack_start(tiles_, Gtk::PACK_SHRINK);
  ProviderContainer& container = context.container();
  // Watches are set up only if the backend is ready at construction; otherwise the block shows the
  // enable tile and does not rebuild on its own.
  if (backendReady()) {
    loggedInWatch_ = container.watch(isLoggedInProvider, [this] { rebuild(); });
    userWatch_ = container.watch(currentUserProvider, [this] { rebuild(); });
    statusWatch_ = container.watch(syncStatusProvider, [this] { rebuild(); });
  }
  rebuild();
  show_all();
}

void CloudSyncSection::secureAccount() {
  SnackBarHost& snackBars = context_.snackBarHost();
  const PageContext section(context_.modalHost(), *this);
  // snackBars is captured by reference, relying on the context outliving the block; section is
  // copied so the callback can ask whether the block is still shown after the dialog closes.
  UpgradeAccountDialog::show(context_.modalHost()).then([&snackBars, section](bool linked) {
    if (!linked) return;
    // The account now reaches other devices: its data goes up now.
    SyncService::syncAfterSignIn();
    if (section.isShown()) floating(snackBars, kSecured, SnackBarTone::done);
  });
}

void CloudSyncSection::flipPause() {
  // The flag and the preference change together, before the rebuild is queued, so the new tiles
  // read the flipped value.
  paused_ = !paused_;
  AppStorage::setString(keys::kSyncPaused, paused_ ? "true" : "false");
  // The tap came from a tile this rebuild replaces: it waits until the tap is over.
  pendingRebuild_ = Glib::signal_idle().connect([this] {
    rebuild();
    return false;
  });
}

void CloudSyncSection::triggerSync(const SyncStatus& shown) {
  SnackBarHost& snackBars = context_.snackBarHost();
  // The check uses the status the tile showed when it was built, so a missing schema is reported
  // at once and no sync is started.
  if (!shown.schemaReady) return floating(snackBars, kSchemaMissing, SnackBarTone::failed);
  const PageContext section(context_.modalHost(), *this);
  SyncService::performSync().then(
      [&snackBars, section] {
        if (!section.isShown()) return;
        // The outcome comes from the engine's status after the run, not from the status the tile
        // showed; an error wins over the pause, and an empty error string counts as no error.
        const auto& status = SyncService::status();
        const auto& error = status.lastError;
        if (error && !error->empty())
          floating(snackBars, kSyncFailedPrefix + oneLineFailure(*error), SnackBarTone::failed);
        else if (status.isPaused)
          floating(snackBars, kSyncPausedText, SnackBarTone::done);
        else
          floating(snackBars, syncDoneMessage(status), SnackBarTone::done);
      },
      // A failed probe tells nothing new: the status tile keeps what it shows.
      [](std::exception_ptr) {});
}

void CloudSyncSection::handleSignOut() {
  const ConfirmationLook look{.confirmLabel = "Sign Out"};
  SnackBarHost& snackBars = context_.snackBarHost();
  const PageContext section(context_.modalHost(), *this);
  showConfirmationDialog(context_.modalHost(), kSignOutText, "Sign Out", look).then([&snackBars, section](bool confirmed) {
    if (!confirmed) return;
    // The providers follow the session, which ends here first; only telling
    // the backend can fail.
    AuthService::signOut().then([] {}, [&snackBars, section](std::exception_ptr error) {
      // A failure is always logged, and reported only while the block is still shown; a successful
      // sign-out shows no snack bar here.
      std::cerr << "AuthService: Sign-out: " << errorMessage(error) << '\n';
      if (section.isShown())
        floating(snackBars, kSignedOutLocallyPrefix + cloudFailureSentence(error), SnackBarTone::failed);
    });
  });
}

void CloudSyncSection::rebuild() {
  // Every rebuild starts from an empty tiles_: the previous tiles are handed to droppedTiles_
  // first.
  droppedTiles_.dropAll(tiles_);
  ProviderContainer& container = context_.container();
  // Without a ready backend the logged-in provider is not read at all, and the single enable tile
  // is shown.
  if (!backendReady() || !container.read(isLoggedInProvider)) {
    addTile("cloud_enable_sync", {kCloudOffIcon, "Enable Cloud Sync", "Sign in or create an account to sync",
                                  [this] { AuthScreen::open(context_); }});
  } else {
    addAccountTiles();
    addPauseTile();
    addStatusTile();
  }
  tiles_.show_all();
}

void CloudSyncSection::addTile(const char* name, const TileContent& content) {
  auto* row = Gtk::manage(new SettingsTile(content));
  row->set_name(name);
  tiles_.pack_start(*row, Gtk::PACK_SHRINK);
}

void CloudSyncSection::addAccountTiles() {
  const auto& user = context_.container().read(currentUserProvider);
  if (isAnonymous(user)) {
    addTile("cloud_secure_account", {MaterialIcon::kShield, "Secure This Account", "Add email/password to this temporary account",
                                     [this] { secureAccount(); }});
    addTile("cloud_sign_in", {kSignInIcon, "Sign In to Existing Account", "If you already have a Vandrelle account",
                              [this] { AuthScreen::open(context_); }});
    return;
  }
  // A missing or empty email falls back to "Logged in", giving the subtitle "Logged in (Tap to
  // sign out)".
  const std::string who = user->email && !user->email->empty() ? *user->email : "Logged in";
  addTile("cloud_account_linked", {kLinkedIcon, "Account Linked", who + " (Tap to sign out)", [this] { handleSignOut(); }});
}

void CloudSyncSection::addPauseTile() {
  auto* toggle = Gtk::manage(new Gtk::Switch());
  toggle->set_name("cloud_pause_switch");
  // The switch is on while sync is active, the reverse of paused_.
  toggle->set_active(!paused_);
  // Connected before the default handler; returning true stops GTK from changing the switch state
  // itself, so the switch keeps its old position until the idle rebuild replaces it.
  toggle->signal_state_set().connect(
      [this](bool) {
        flipPause();
        return true;  // the rebuild shows the new state
      },
      false);
  const char* title = paused_ ? "Sync Paused" : "Sync Active";
  toggle->get_accessible()->set_name(title);
  // Tapping the tile body flips the pause just as the switch does.
  tiles_.pack_start(SettingsTile::withControl("cloud_pause", {paused_ ? kCloudOffIcon : kCloudDoneIcon, title,
                                                             paused_ ? "Background syncing is temporarily paused"
                                                                     : "Your data is securely syncing in the background",
                                                             [this] { flipPause(); }, toggle}),
                    Gtk::PACK_SHRINK);
}

void CloudSyncSection::addStatusTile() {
  const SyncStatus status = shownStatus();
  // The status is copied into the action, so a tap checks the schema state this tile shows even if
  // the provider has moved on since.
  addTile("cloud_status", {statusIcon(status), syncStatusTitle(status), syncStatusSubtitle(status),
                           [this, status] { triggerSync(status); }});
}

SyncStatus CloudSyncSection::shownStatus() const {
  const SyncStatus* latest = context_.container().read(syncStatusProvider).valueOrNull();
  // Until the provider holds a value, the block falls back to the engine's current status.
  return latest ? *latest : SyncService::status();
}

}  // namespace vandrelle
