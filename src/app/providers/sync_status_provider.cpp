#include "app/providers/sync_status_provider.h"

#include "app/services/cloud/sync_service.h"

namespace vandrelle {

// The engine's stream gives a new listener the current status first.
const StreamProvider<SyncStatus> syncStatusProvider([](Ref&) { return SyncService::statusStream(); });

}  // namespace vandrelle
