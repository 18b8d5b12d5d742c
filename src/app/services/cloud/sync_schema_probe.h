#pragma once

#include "platform/async/task.h"

namespace vandrelle {

// Reads the column `id` of at most one row of each per-table sync table, then
// `user_id` of at most one row of `user_sync_state`, one after the other and
// without a filter. Fails with the first read's failure.
// Threads: any; the reads run on the sync executor.
Task<void> probeCloudTables();

}  // namespace vandrelle
