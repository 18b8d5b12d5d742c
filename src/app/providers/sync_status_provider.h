#pragma once

#include "app/services/cloud/sync_status.h"
#include "platform/state/stream_provider.h"

namespace vandrelle {

// The sync engine's status for screens: the current status at once, then
// every status the engine emits.
extern const StreamProvider<SyncStatus> syncStatusProvider;

}  // namespace vandrelle
