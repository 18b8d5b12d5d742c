/*
 * Keeps the sync engine's state in one lazily created process-wide object that the SyncService
 * status, pause and running accessors read and write.
 */
#include "app/services/cloud/sync_engine_state.h"

#include "app/services/cloud/sync_request_limit.h"

#include "app/services/app_storage.h"
#include "app/services/cloud/sync_service.h"
#include "app/services/preference_keys.h"

namespace vandrelle {
namespace {

std::unique_ptr<SyncEngineState>& heldState() {
  static std::unique_ptr<SyncEngineState> state;
  return state;
}

}  // namespace

SyncEngineState::SyncEngineState() : statuses(StreamController<SyncStatus>::create()) { statuses->add(status); }

SyncEngineState& syncEngineState() {
  auto& state = heldState();
  if (!state) state = std::make_unique<SyncEngineState>();
  return *state;
}

void resetSyncEngineState() {
  auto& state = heldState();
  // The timer is disconnected before the state is dropped, so it stops ticking into the old state.
  if (state) state->loopTimer.disconnect();
  state.reset();
}

const SyncStatus& SyncService::status() { return syncEngineState().status; }

Stream<SyncStatus> SyncService::statusStream() { return syncEngineState().statuses->stream(); }

void SyncService::emitStatus(SyncStatus status) {
  auto& state = syncEngineState();
  state.status = status;
  // Both the stored copy and the stream are updated; the stream gets the moved value.
  state.statuses->add(std::move(status));
}

// Paused only when the stored string is exactly "true".
bool SyncService::isPaused() { return AppStorage::getString(preference_keys::kSyncPaused) == "true"; }

bool SyncService::isSyncRunning() { return syncEngineState().runningSync.has_value(); }

bool SyncService::cloudSchemaUnavailable() { return syncEngineState().cloudSchemaUnavailable; }

int SyncService::loopTimerCountForTesting() {
  // Minus one for the state's own copy of the token.
  return static_cast<int>(syncEngineState().tickToken.use_count()) - 1;
}

void SyncService::resetForTesting() {
  resetSyncEngineState();
  forgetFullStateRefusals();
}

}  // namespace vandrelle
