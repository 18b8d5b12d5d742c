#pragma once

#include <functional>

namespace vandrelle {

class AppShell;

// What the navigation shell starts after its first frame, in this order: the
// cloud sync loop (one run at once, then every five minutes; a new start
// replaces the running timer), then the update check with its offer dialog
// above the shell.
struct ShellBackgroundWork {
  std::function<void()> startSyncLoop;
  std::function<void(AppShell& shell)> checkForUpdate;
};

// The application's own: the sync loop (SyncService::startSyncLoop) and the
// update check with its offer (update_offer_dialog.h).
ShellBackgroundWork applicationShellBackgroundWork();

}  // namespace vandrelle
