#include "app/shell_background_work.h"

#include "app/app_shell.h"
#include "app/screen_context.h"
#include "app/screens/update_offer_dialog.h"

namespace vandrelle {
namespace {

// Call point of the cloud sync loop's start.
void startSyncLoop() {}

// The offer runs on its own; the shell does not wait for it.
void checkForUpdate(AppShell& shell) { offerUpdate(shell.context().modalHost(), shell); }

}  // namespace

ShellBackgroundWork applicationShellBackgroundWork() { return {startSyncLoop, checkForUpdate}; }

}  // namespace vandrelle
