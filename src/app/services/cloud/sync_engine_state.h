#pragma once

#include <sigc++/connection.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "app/services/cloud/sync_status.h"
#include "platform/async/stream_controller.h"
#include "platform/async/task.h"

namespace vandrelle {

// The process-wide state of the sync engine, living until the process ends.
//
// Threads: main loop only.
struct SyncEngineState {
  SyncStatus status;
  // Seeded with the first status, so that a new listener always receives the
  // current one first.
  std::shared_ptr<StreamController<SyncStatus>> statuses;
  // The periodic timer of the loop; every tick slot holds a copy of
  // `tickToken`, so the number of live timers can be read off it.
  sigc::connection loopTimer;
  std::shared_ptr<int> tickToken = std::make_shared<int>(0);
  // The run in progress; a sync asked for meanwhile completes with it.
  std::optional<Task<void>> runningSync;
  // The number of that run, which only it clears the slot under.
  std::uint64_t runningSyncNumber = 0;
  // Set once the remote tables were found missing; never cleared.
  bool cloudSchemaUnavailable = false;
  // Set after the first successful probe (and with the flag above).
  bool cloudSchemaChecked = false;

  SyncEngineState();
};

SyncEngineState& syncEngineState();

// Drops the state for a fresh one, as at process start (tests only).
void resetSyncEngineState();

}  // namespace vandrelle
