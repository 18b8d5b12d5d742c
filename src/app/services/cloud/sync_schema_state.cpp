/*
 * Caches the outcome of the schema check in the engine state. ensureCloudSchemaReady answers from
 * the two flags when it can, and otherwise probes the tables once. markCloudSchemaMissing sets
 * both flags, stops the loop timer and reports the missing schema in the status.
 */
#include "app/services/cloud/sync_service.h"

#include "app/services/cloud/sync_engine_state.h"
#include "app/services/cloud/sync_schema_probe.h"

namespace vandrelle {

void SyncService::markCloudSchemaMissing() {
  auto& state = syncEngineState();
  state.cloudSchemaUnavailable = true;
  state.cloudSchemaChecked = true;
  // Disconnecting the loop timer stops the periodic runs; performSync also returns at once while
  // cloudSchemaUnavailable is set.
  state.loopTimer.disconnect();
  emitStatus(state.status.copyWith({.isSyncing = false, .schemaReady = false, .lastError = kSchemaUnavailableText}));
}

Task<bool> SyncService::ensureCloudSchemaReady() {
  const auto& state = syncEngineState();
  if (state.cloudSchemaUnavailable) return Task<bool>::capture([] { return false; });
  if (state.cloudSchemaChecked) return Task<bool>::capture([] { return true; });
  Task<bool>::Promise ready;
  probeCloudTables().then(
      [ready] {
        syncEngineState().cloudSchemaChecked = true;
        ready.setValue(true);
      },
      [ready](std::exception_ptr error) {
        // Any other failure is passed on and leaves cloudSchemaChecked unset, so the next call
        // probes again.
        if (!isMissingCloudSchemaError(error)) return ready.setException(error);
        markCloudSchemaMissing();
        ready.setValue(false);
      });
  return ready.task();
}

}  // namespace vandrelle
