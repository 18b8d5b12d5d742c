#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "platform/async/task.h"
#include "platform/state/provider_container.h"

namespace vandrelle {

// Why start-up stopped: the error's text and the stack where it was raised
// (kStackTraceUnavailable when it carried none).
struct StartUpFailure {
  std::string message;
  std::string trace;

  static StartUpFailure of(std::exception_ptr error);
  // The error's text, a line break and the trace: what the error page shows.
  std::string text() const { return message + "\n" + trace; }
};

// The steps of start-up, in their order. Each is a seam, so that tests can
// spy on it or make it fail; `applicationStartUpSteps` gives the real ones.
struct StartUpSteps {
  // Before every other step: holds every request (RequestHold) until the
  // root view's first frame. Empty: nothing is held.
  std::function<void()> holdRequests;
  // Awaited in this order; the first that raises ends start-up.
  std::function<void()> checkConfiguration;
  std::function<Task<void>()> loadPreferences;
  std::function<void()> initializeBackend;
  std::function<Task<void>()> ensureSession;
  std::function<Task<void>()> probeDatabase;
  std::function<Task<void>()> normalizeAccountTypes;
  // Returns at once; fetches nothing before its first period.
  std::function<void()> startRateRefresh;
  // Once the steps above succeeded, before the root view is chosen: the
  // category and asset-class notifiers in the root scope, so the engine
  // knows the user's own classes from the maintenance's first step.
  std::function<void(ProviderContainer&)> buildCatalogues;
  // Queued after the root view is shown; logs its own failure.
  std::function<void()> runMaintenance;
  // Once the root view's first frame is drawn, whether start-up succeeded
  // or not: lets the held requests go and downloads again the rates that
  // answered stale meanwhile; settles when they are in. Empty: nothing.
  std::function<Task<void>()> afterFirstFrame;
};

// The backend the start-up checks and connects to.
struct BackendSettings {
  std::string url;
  std::string anonKey;
};

// The build-time backend settings (SupabaseConfig).
BackendSettings configuredBackend();

// The application's own steps against `backend`.
StartUpSteps applicationStartUpSteps(BackendSettings backend);

// Holds the requests, then runs the awaited steps and the rate refresh in
// order, each finished before the next starts; `done` gets nothing, or the
// failure of the step that raised (the steps after it do not run).
//
// Threads: main loop; `done` runs there.
void runStartUpSequence(const StartUpSteps& steps, std::function<void(std::optional<StartUpFailure>)> done);

}  // namespace vandrelle
