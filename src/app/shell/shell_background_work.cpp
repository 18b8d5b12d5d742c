#include "app/shell/shell_background_work.h"

#include "app/shell/app_shell.h"
#include "app/screen_context.h"
#include "app/screens/update_offer_dialog.h"
#include "app/services/cloud/sync_service.h"

namespace vandrelle {
namespace {

// One run at once, then one every five minutes; returns at once.
void startSyncLoop() { SyncService::startSyncLoop(); }

// The offer runs on its own; the shell does not wait for it.
void checkForUpdate(AppShell& shell) { offerUpdate(shell.context().modalHost(), shell); }

}  // namespace

ShellBackgroundWork applicationShellBackgroundWork() { return {startSyncLoop, checkForUpdate}; }

}  // namespace vandrelle
