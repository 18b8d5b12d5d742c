#pragma once

#include <gtkmm/box.h>

#include <cstdint>
#include <memory>

#include "app/services/cloud/sync_status.h"
#include "platform/state/scoped_connection.h"
#include "platform/ui/dropped_widgets.h"

namespace vandrelle {

class ScreenContext;
struct TileContent;

// The settings page's "Cloud & Sync" block: the caption, then tiles by state.
// Without a configured and connected backend, or without a session: "Enable
// Cloud Sync", opening
// `AuthScreen`. Signed in: the account tiles ("Secure This Account" and "Sign
// In to Existing Account" for an anonymous account, else "Account Linked",
// which signs out after a confirmation; a link syncs at once), the pause tile with its switch, and
// the status tile, which runs a sync on demand and tells its outcome in a
// floating snack bar.
//
// The pause flag is read from `sync_paused` once, when the block is made; a
// flip writes the preference without waiting, and the engine reads it at
// its next run. The block rebuilds when the session, the user or the sync
// status changes; until the status provider has a value it shows the
// engine's current status.
//
// Widgets named "cloud_sync_section", "cloud_enable_sync",
// "cloud_secure_account", "cloud_sign_in", "cloud_account_linked",
// "cloud_pause" (its switch "cloud_pause_switch"), "cloud_status".
// Threads: main loop only; the context outlives the block.
class CloudSyncSection : public Gtk::Box {
 public:
  // The icons that tell the pause flag and the status apart.
  static constexpr std::uint32_t kCloudOffIcon = 0xE2C1;
  static constexpr std::uint32_t kCloudDoneIcon = 0xE2BF;
  static constexpr std::uint32_t kCloudIcon = 0xE2BD;
  static constexpr std::uint32_t kSyncIcon = 0xE627;

  static constexpr char kSecured[] = "Account successfully secured!";
  // A tap while paused runs nothing, so it claims no sync.
  static constexpr char kSyncPausedText[] = "Sync is paused: nothing was synced";
  static constexpr char kSyncFailedPrefix[] = "Sync failed: ";
  static constexpr char kSchemaMissing[] = "Cloud schema is missing. Apply migrations 004, 005 and 006 in Supabase.";
  // This device is signed out even when the backend could not be told.
  static constexpr char kSignedOutLocallyPrefix[] = "Signed out on this device. ";
  static constexpr char kSignOutText[] =
      "Are you sure you want to sign out? Your device will stop syncing with the cloud, but your local data will "
      "remain safe.";

  explicit CloudSyncSection(const ScreenContext& context);

 private:
  // Signal handlers
  void secureAccount();
  void flipPause();
  void triggerSync(const SyncStatus& shown);
  void handleSignOut();

  // Rebuild from state
  void rebuild();
  void addTile(const char* name, const TileContent& content);
  void addAccountTiles();
  void addPauseTile();
  void addStatusTile();
  SyncStatus shownStatus() const;

  const ScreenContext& context_;
  bool paused_;
  ScopedConnection loggedInWatch_;
  ScopedConnection userWatch_;
  ScopedConnection statusWatch_;
  ScopedConnection pendingRebuild_;

  // Widgets
  Gtk::Box tiles_{Gtk::ORIENTATION_VERTICAL, 12};
  DroppedWidgets droppedTiles_;
};

}  // namespace vandrelle
