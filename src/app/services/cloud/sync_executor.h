#pragma once

#include "platform/async/executor.h"

namespace vandrelle {

// The thread on which sync work waits for its requests and ledger writes in
// turn. Kept apart from the background pool, whose threads run those
// requests and price look-ups: a sync that waits never holds a thread its
// own work needs.
//
// Threads: any; the executor lives until exit.
Executor& syncExecutor();

}  // namespace vandrelle
