#include "app/services/cloud/sync_service.h"

#include <malloc.h>

#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>

#include "app/services/cloud/auth_service.h"
#include "app/services/cloud/cloud_failure_text.h"
#include "app/services/cloud/sync_engine_state.h"
#include "app/services/cloud/sync_exchange_failure.h"
#include "app/services/cloud/sync_request_limit.h"
#include "app/services/cloud/sync_second_factor.h"
#include "platform/async/error_message.h"
#include "platform/async/executor.h"
#include "platform/backend/backend_client.h"

namespace vandrelle {
namespace {

void logLine(const std::string& line) { std::cerr << line << '\n'; }

bool hasSession() { return BackendClient::isInitialized() && AuthService::isLoggedIn(); }

// A run holds documents and rows of many megabytes for a moment; the heap
// keeps the pages they freed unless asked to give them back, and a program
// that synced once would stay as large as its largest run.
void returnMemoryOfTheRun() {
  runInBackground([] { malloc_trim(0); });
}

Task<void> finished() {
  return Task<void>::capture([] {});
}

// One run from its probe to its last status, as main-loop continuations;
// the exchange, the fallback and the store's jobs run elsewhere. Every step
// ends in `finish`, also when it throws, so that no caller waits for ever.
class SyncRun : public std::enable_shared_from_this<SyncRun> {
 public:
  SyncRun(Task<void>::Promise done, std::uint64_t number) : done_(std::move(done)), number_(number) {}

  void start();

 private:
  // A continuation of this run that cannot leave it unsettled: what it
  // throws ends the run as a failure.
  template <class Body>
  auto step(Body body) {
    return [self = shared_from_this(), body = std::move(body)](auto&&... outcome) {
      try {
        body(*self, std::forward<decltype(outcome)>(outcome)...);
      } catch (...) {
        self->escaped(std::current_exception());
      }
    };
  }

  static void emit(const SyncStatusChange& change) {
    SyncService::emitStatus(SyncService::status().copyWith(change));
  }

  void escaped(std::exception_ptr error) {
    if (settled_) return;
    logLine("SyncService Error: " + errorMessage(error));
    try {
      emit({.isSyncing = false, .lastError = errorMessage(error)});
    } catch (...) {
      // The run still settles below; the log has the failure.
    }
    finish();
  }

  void schemaChecked(bool ready) {
    if (!ready) {
      emit({.isSyncing = false,
            .isPaused = SyncService::isPaused(),
            .schemaReady = false,
            .lastError = SyncService::kSchemaUnavailableText});
      return finish();
    }
    const auto user = AuthService::currentUser();
    if (!user) return finish();  // signed out during the probe
    userId_ = user->id;
    emit({.isSyncing = true, .isPaused = false, .schemaReady = true, .clearError = true, .awaitsSecondFactor = false});
    logLine("SyncService: Starting cloud sync for user " + userId_);
    SyncService::syncFullState(userId_).then(
        step([](SyncRun& run, std::optional<SyncFullStateResult> result) { run.exchanged(result); }),
        step([](SyncRun& run, std::exception_ptr error) { run.exchangeFailed(error); }));
  }

  void exchanged(const std::optional<SyncFullStateResult>& result) {
    if (result) {
      succeeded(*result);
      logLine(result->mergedChanges ? "SyncService: Merged changes from another device."
                                    : "SyncService: Cloud sync completed successfully.");
    } else {
      emit({.isSyncing = false});
      logLine("SyncService: The store changed during the sync; nothing was replaced.");
    }
    finish();
  }

  static void succeeded(const SyncFullStateResult& counts) {
    emit({.isSyncing = false,
          .isPaused = false,
          .schemaReady = true,
          .lastSyncAt = Clock::now(),
          .localAccounts = counts.localAccounts,
          .localTransactions = counts.localTransactions,
          .remoteAccounts = counts.remoteAccounts,
          .remoteTransactions = counts.remoteTransactions,
          .clearError = true,
          .mergedChanges = counts.mergedChanges,
          .keptCopy = counts.keptCopy});
  }

  // A refusal that the refreshed session explains as an owed second factor
  // ends the run with the status that asks for it; any other goes on as
  // `otherwise` says.
  template <class Otherwise>
  void unlessHeldToSecondFactor(std::exception_ptr error, Otherwise otherwise) {
    if (!mayBeHeldToSecondFactor(error)) return otherwise(*this);
    refreshedSessionAwaitsSecondFactor().then(step([error, otherwise](SyncRun& run, bool awaits) {
      if (!awaits) return otherwise(run);
      logLine("SyncService: The account now asks for a second factor: " + errorMessage(error));
      reportAwaitingSecondFactor();
      run.finish();
    }));
  }

  void exchangeFailed(std::exception_ptr error) {
    unlessHeldToSecondFactor(error, [error](SyncRun& run) { run.exchangeFailedPlainly(error); });
  }

  void exchangeFailedPlainly(std::exception_ptr error) {
    const bool missingSchema = SyncService::isMissingCloudSchemaError(error);
    // The status will say a missing schema; anything else goes to the log
    // whatever the fallback does, so that the failure is never hidden. A
    // copy that goes table by table is no failure.
    if (goesTableByTable(error)) {
      logLine("SyncService: " + errorMessage(error) + "; syncing table by table.");
    } else if (!missingSchema) {
      logLine("SyncService Error: " + errorMessage(error));
    }
    if (!exchangeFailureCallsForFallback(error)) {
      emit({.isSyncing = false, .lastError = cloudFailureSentence(error)});
      return finish();
    }
    SyncService::pullFromCloud(userId_).then(
        step([error](SyncRun& run, SyncPullResult pulled) { run.pulled(pulled, error); }),
        step([error](SyncRun& run, std::exception_ptr failed) { run.fallbackFailed(error, failed); }));
  }

  void pulled(const SyncPullResult& pulled, std::exception_ptr exchangeError) {
    SyncService::pushToCloud(userId_).then(
        step([pulled](SyncRun& run, SyncPushResult pushed) { run.fallbackSucceeded(pulled, pushed); }),
        step([exchangeError](SyncRun& run, std::exception_ptr failed) { run.fallbackFailed(exchangeError, failed); }));
  }

  void fallbackSucceeded(const SyncPullResult& pulled, const SyncPushResult& pushed) {
    succeeded(SyncFullStateResult{.localAccounts = pushed.localAccounts,
                                  .localTransactions = pushed.localTransactions,
                                  .remoteAccounts = pulled.remoteAccounts,
                                  .remoteTransactions = pulled.remoteTransactions});
    finish();
  }

  // The exchange's failure, not the fallback's, is what the user is told,
  // unless the exchange only left the run to the fallback.
  void fallbackFailed(std::exception_ptr exchangeError, std::exception_ptr fallbackError) {
    const bool declined = goesTableByTable(exchangeError);
    const auto decisive = declined ? fallbackError : exchangeError;
    if (SyncService::isMissingCloudSchemaError(decisive)) {
      SyncService::markCloudSchemaMissing();
    } else {
      if (declined) logLine("SyncService Error: " + errorMessage(fallbackError));
      emit({.isSyncing = false, .lastError = cloudFailureSentence(decisive)});
    }
    finish();
  }

  // The engine is free before anyone waiting hears of the end, so that a
  // caller may start the next run at once. A run of an engine state that
  // has since been replaced leaves the new state's run alone.
  void finish(std::exception_ptr error = nullptr) {
    if (settled_) return;
    settled_ = true;
    auto& state = syncEngineState();
    if (state.runningSyncNumber == number_) state.runningSync.reset();
    returnMemoryOfTheRun();
    if (error) {
      done_.setException(error);
    } else {
      done_.setValue();
    }
  }

  Task<void>::Promise done_;
  const std::uint64_t number_;
  std::string userId_;
  bool settled_ = false;
};

void SyncRun::start() {
  SyncService::ensureCloudSchemaReady().then(
      step([](SyncRun& run, bool ready) { run.schemaChecked(ready); }),
      step([](SyncRun& run, std::exception_ptr error) {
        run.unlessHeldToSecondFactor(error, [error](SyncRun& again) { again.finish(error); });
      }));
}

}  // namespace

Task<void> SyncService::performSync() {
  auto& state = syncEngineState();
  if (state.runningSync) return *state.runningSync;
  if (!hasSession() || state.cloudSchemaUnavailable) return finished();
  // Its tables would refuse it: the user is asked for the code instead.
  if (sessionAwaitsSecondFactor()) {
    reportAwaitingSecondFactor();
    return finished();
  }
  if (isPaused()) {
    emitStatus(state.status.copyWith(
        {.isSyncing = false, .isPaused = true, .schemaReady = !state.cloudSchemaUnavailable}));
    return finished();
  }
  Task<void>::Promise done;
  state.runningSync = done.task();
  // Numbered across engine states, so that a run outliving a reset is told
  // apart from the new state's.
  static std::uint64_t runsStarted = 0;
  state.runningSyncNumber = ++runsStarted;
  std::make_shared<SyncRun>(done, state.runningSyncNumber)->start();
  return done.task();
}

}  // namespace vandrelle
