/*
 * Builds the application's start-up steps and runs them one after another. Each step becomes a
 * function returning a Task, and runFrom starts the next step only from the previous task's
 * success callback, so the chain advances as each step settles. The first step that throws or
 * fails ends the chain, and its exception becomes a StartUpFailure, keeping TracedError's stack
 * where there is one. Requests are held before the sequence starts, released briefly around a
 * needed sign-in, and released for good by letRequestsGo.
 */
#include "app/start_up/start_up.h"

#include <memory>
#include <utility>
#include <vector>

#include "app/services/cloud/supabase_config.h"
#include "app/providers/asset_class_provider.h"
#include "app/providers/category_provider.h"
#include "app/services/app_storage.h"
#include "app/services/cloud/auth_service.h"
#include "app/services/cloud/backend_setup.h"
#include "app/services/ledger/database_service.h"
#include "app/services/market/exchange_rate_service.h"
#include "app/start_up/stack_trace.h"
#include "platform/backend/backend_client.h"
#include "platform/http/request_hold.h"

namespace vandrelle {
namespace {

using AwaitedStep = std::function<Task<void>()>;

AwaitedStep awaited(std::function<void()> step) {
  // Wraps a plain step as a task-returning one, so every entry of the sequence is started and
  // chained the same way.
  return [step = std::move(step)] { return Task<void>::capture(step); };
}

void runFrom(std::shared_ptr<const std::vector<AwaitedStep>> steps, std::size_t next,
             std::function<void(std::optional<StartUpFailure>)> done) {
  // Reaching the end without a failure reports success as an empty optional.
  if (next == steps->size()) {
    done(std::nullopt);
    return;
  }
  // A step that throws synchronously instead of returning a failed task is caught here, so both
  // kinds of failure reach the same error callback.
  Task<void> step = [&] {
    try {
      return (*steps)[next]();
    } catch (...) {
      return Task<void>::fromException(std::current_exception());
    }
  }();
  step.then([steps, next, done] { runFrom(steps, next + 1, done); },
            [done](std::exception_ptr error) { done(StartUpFailure::of(error)); });
}

void checkConfiguration(const BackendSettings& backend) {
  if (!SupabaseConfig::looksConfigured(backend.url, backend.anonKey))
    throw TracedError(SupabaseConfig::missingConfigurationMessage(backend.url, backend.anonKey));
}

// A home without a session signs in before its first page is built, and
// start-up waits for that: nothing else is under way, so the hold is lifted
// for the sign-in alone.
Task<void> ensureSession() {
  // Without a backend client, or with a user already signed in, no sign-in has to pass the hold,
  // so the initialisation task is returned as is.
  if (!BackendClient::isInitialized() || AuthService::isLoggedIn()) return AuthService::ensureInitialized();
  // Otherwise the hold is lifted for the sign-in's requests and put back on both success and
  // failure before start-up continues.
  RequestHold::release();
  typename Task<void>::Promise done;
  AuthService::ensureInitialized().then(
      [done] {
        RequestHold::hold();
        done.setValue();
      },
      [done](std::exception_ptr error) {
        RequestHold::hold();
        done.setException(error);
      });
  return done.task();
}

Task<void> letRequestsGo() {
  RequestHold::release();
  return ExchangeRateService::refreshStale();
}

// The first statement opens the file and creates or migrates the schema.
Task<void> probeDatabase() {
  return DatabaseService::database().run([](SqlSession& session) { session.queryOne("SELECT 1"); });
}

// Building the notifiers fills the process-wide lists of the user's own
// categories and asset classes that the engine looks classes up in.
void buildCatalogues(ProviderContainer& container) {
  container.read(categoriesProvider);
  container.read(assetClassesProvider);
}

}  // namespace

// Rethrowing recovers the exception's type: TracedError keeps its captured stack, other standard
// errors get kStackTraceUnavailable, and anything else also loses its message.
StartUpFailure StartUpFailure::of(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const TracedError& traced) {
    return {traced.what(), traced.trace()};
  } catch (const std::exception& other) {
    return {other.what(), kStackTraceUnavailable};
  } catch (...) {
    return {"Unknown error", kStackTraceUnavailable};
  }
}

BackendSettings configuredBackend() { return {SupabaseConfig::url(), SupabaseConfig::anonKey()}; }

StartUpSteps applicationStartUpSteps(BackendSettings backend) {
  return StartUpSteps{
      .holdRequests = RequestHold::hold,
      .checkConfiguration = [backend] { checkConfiguration(backend); },
      .loadPreferences = [] { return AppStorage::init(); },
      .initializeBackend = [backend] { initializeBackendClient(backend.url, backend.anonKey); },
      .ensureSession = ensureSession,
      .probeDatabase = probeDatabase,
      .normalizeAccountTypes = [] { return DatabaseService::normalizeAccountTypes(); },
      .startRateRefresh = [] { ExchangeRateService::startAutoRefresh(); },
      .buildCatalogues = buildCatalogues,
      .runMaintenance = [] { DatabaseService::runBackgroundMaintenance(); },
      .afterFirstFrame = letRequestsGo,
  };
}

void runStartUpSequence(const StartUpSteps& steps, std::function<void(std::optional<StartUpFailure>)> done) {
  // An empty holdRequests is skipped, so tests can leave it out.
  if (steps.holdRequests) steps.holdRequests();
  // The vector's order is start-up's order; buildCatalogues, runMaintenance and afterFirstFrame
  // are not part of it and are not run by this sequence.
  auto sequence = std::make_shared<const std::vector<AwaitedStep>>(std::vector<AwaitedStep>{
      awaited(steps.checkConfiguration),
      steps.loadPreferences,
      awaited(steps.initializeBackend),
      steps.ensureSession,
      steps.probeDatabase,
      steps.normalizeAccountTypes,
      awaited(steps.startRateRefresh),
  });
  runFrom(std::move(sequence), 0, std::move(done));
}

}  // namespace vandrelle
