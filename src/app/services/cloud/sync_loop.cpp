#include "app/services/cloud/sync_service.h"

#include <glibmm/main.h>

#include "app/services/cloud/supabase_config.h"
#include "app/services/cloud/sync_engine_state.h"

namespace vandrelle {
namespace {

// The loop does not wait for its runs, and a failed run (no network) only
// means the next tick tries again.
void startRunWithoutWaiting() {
  SyncService::performSync().then([] {}, [](std::exception_ptr) {});
}

}  // namespace

void SyncService::startSyncLoop() {
  auto& state = syncEngineState();
  if (!SupabaseConfig::looksConfigured() || state.cloudSchemaUnavailable) return;
  emitStatus(state.status.copyWith({.isPaused = isPaused(), .schemaReady = !state.cloudSchemaUnavailable}));
  state.loopTimer.disconnect();
  state.loopTimer = Glib::signal_timeout().connect_seconds(
      [token = state.tickToken] {
        (void)token;  // counts this timer while it lives
        startRunWithoutWaiting();
        return true;
      },
      static_cast<unsigned>(kSyncPeriod.count()));
  startRunWithoutWaiting();
}

void SyncService::syncAfterSignIn() {
  const auto& running = syncEngineState().runningSync;
  if (!running) return startRunWithoutWaiting();
  // The run in progress may be the previous session's: the new one follows it.
  running->then([] { startRunWithoutWaiting(); }, [](std::exception_ptr) { startRunWithoutWaiting(); });
}

}  // namespace vandrelle
