#include "app/shell_background_work.h"

namespace vandrelle {
namespace {

// Call point of the cloud sync loop's start.
void startSyncLoop() {}

// Call point of the update check and its offer dialog.
void checkForUpdate(AppShell&) {}

}  // namespace

ShellBackgroundWork applicationShellBackgroundWork() { return {startSyncLoop, checkForUpdate}; }

}  // namespace vandrelle
