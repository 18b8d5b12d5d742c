#include "app/services/cloud/sync_service.h"

#include <iostream>
#include <memory>
#include <optional>

#include "app/services/cloud/auth_service.h"
#include "app/services/cloud/cloud_failure_text.h"
#include "app/services/cloud/sync_engine_state.h"
#include "app/services/cloud/sync_exchange_failure.h"
#include "platform/async/error_message.h"
#include "platform/backend/backend_client.h"

namespace vandrelle {
namespace {

void logLine(const std::string& line) { std::cerr << line << '\n'; }

// A session that has signed in but still owes its second factor cannot read
// the tables yet.
bool awaitsSecondFactor() {
  const auto& auth = AuthService::auth();
  return auth.currentLevel() == AssuranceLevel::aal1 && auth.nextLevel() == AssuranceLevel::aal2;
}

bool hasUsableSession() {
  return BackendClient::isInitialized() && AuthService::isLoggedIn() && !awaitsSecondFactor();
}

Task<void> finished() {
  return Task<void>::capture([] {});
}

// One run from its probe to its last status, as main-loop continuations;
// the exchange, the fallback and the store's jobs run elsewhere.
class SyncRun : public std::enable_shared_from_this<SyncRun> {
 public:
  explicit SyncRun(Task<void>::Promise done) : done_(std::move(done)) {}

  void start() {
    auto self = shared_from_this();
    SyncService::ensureCloudSchemaReady().then([self](bool ready) { self->schemaChecked(ready); },
                                               [self](std::exception_ptr error) { self->finish(error); });
  }

 private:
  static void emit(const SyncStatusChange& change) {
    SyncService::emitStatus(SyncService::status().copyWith(change));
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
    emit({.isSyncing = true, .isPaused = false, .schemaReady = true, .clearError = true});
    logLine("SyncService: Starting cloud sync for user " + userId_);
    auto self = shared_from_this();
    SyncService::syncFullState(userId_).then(
        [self](std::optional<SyncFullStateResult> result) {
          if (result) {
            succeeded(*result);
            logLine(result->mergedChanges ? "SyncService: Merged changes from another device."
                                          : "SyncService: Cloud sync completed successfully.");
          } else {
            emit({.isSyncing = false});
            logLine("SyncService: The store changed during the sync; nothing was replaced.");
          }
          self->finish();
        },
        [self](std::exception_ptr error) { self->exchangeFailed(error); });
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

  void exchangeFailed(std::exception_ptr error) {
    const bool missingSchema = SyncService::isMissingCloudSchemaError(error);
    // The status will say a missing schema; anything else goes to the log
    // whatever the fallback does, so that the failure is never hidden.
    if (!missingSchema) logLine("SyncService Error: " + errorMessage(error));
    if (!exchangeFailureCallsForFallback(error)) {
      emit({.isSyncing = false, .lastError = cloudFailureSentence(error)});
      return finish();
    }
    auto self = shared_from_this();
    SyncService::pullFromCloud(userId_).then(
        [self, error](SyncPullResult pulled) {
          SyncService::pushToCloud(self->userId_)
              .then([self, pulled](SyncPushResult pushed) { self->fallbackSucceeded(pulled, pushed); },
                    [self, error](std::exception_ptr) { self->fallbackFailed(error); });
        },
        [self, error](std::exception_ptr) { self->fallbackFailed(error); });
  }

  void fallbackSucceeded(const SyncPullResult& pulled, const SyncPushResult& pushed) {
    succeeded(SyncFullStateResult{.localAccounts = pushed.localAccounts,
                                  .localTransactions = pushed.localTransactions,
                                  .remoteAccounts = pulled.remoteAccounts,
                                  .remoteTransactions = pulled.remoteTransactions});
    finish();
  }

  // The exchange's failure, not the fallback's, is what the user is told.
  void fallbackFailed(std::exception_ptr exchangeError) {
    if (SyncService::isMissingCloudSchemaError(exchangeError)) {
      SyncService::markCloudSchemaMissing();
    } else {
      emit({.isSyncing = false, .lastError = cloudFailureSentence(exchangeError)});
    }
    finish();
  }

  // The engine is free before anyone waiting hears of the end, so that a
  // caller may start the next run at once.
  void finish(std::exception_ptr error = nullptr) {
    syncEngineState().runningSync.reset();
    if (error) {
      done_.setException(error);
    } else {
      done_.setValue();
    }
  }

  Task<void>::Promise done_;
  std::string userId_;
};

}  // namespace

Task<void> SyncService::performSync() {
  auto& state = syncEngineState();
  if (state.runningSync) return *state.runningSync;
  if (!hasUsableSession() || state.cloudSchemaUnavailable) return finished();
  if (isPaused()) {
    emitStatus(state.status.copyWith(
        {.isSyncing = false, .isPaused = true, .schemaReady = !state.cloudSchemaUnavailable}));
    return finished();
  }
  Task<void>::Promise done;
  state.runningSync = done.task();
  std::make_shared<SyncRun>(done)->start();
  return done.task();
}

}  // namespace vandrelle
