#include "app/services/ledger/database_service.h"

#include <chrono>
#include <exception>
#include <functional>
#include <iostream>
#include <memory>
#include <vector>

#include "platform/async/executor.h"
#include "platform/clock/clock.h"
#include "platform/sql/sql_error.h"

namespace vandrelle {
namespace {

using Next = std::function<void()>;
using Fail = std::function<void(std::exception_ptr)>;
// Starts one operation; its outcome calls `next` or `fail` on the main loop.
using Step = std::function<void(const Next& next, const Fail& fail)>;

template <class T>
Step stepOf(Task<T> (*operation)()) {
  return [operation](const Next& next, const Fail& fail) {
    if constexpr (std::is_void_v<T>) {
      operation().then([next] { next(); }, fail);
    } else {
      operation().then([next](T) { next(); }, fail);
    }
  };
}

Task<void> gapFillingOfEveryOwner() { return DatabaseService::fillSnapshotGaps(); }

void logMaintenanceError(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    std::cerr << "Background maintenance error: " << e.what() << '\n';
  } catch (...) {
    std::cerr << "Background maintenance error: unknown error\n";
  }
}

// How often a run that met another instance's lock on the store (after each
// statement waited out its own lock wait limit) goes on from that step, and
// how long it lets the store rest first.
constexpr int kMaintenanceRunsOnBusyStore = 5;
constexpr auto kBusyStorePause = std::chrono::seconds(10);

void logBusyStore(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    std::cerr << "Background maintenance: the store is busy (" << e.what() << "); going on in "
              << kBusyStorePause.count() << " s\n";
  }
}

// Runs steps[index] and, once it has succeeded, the ones after it. A step
// that met a busy store runs again after a pause, up to `runsLeft` runs in
// all; any other first failure is logged and ends the run. Every step may
// run again: the recurring ids are deterministic and the others look at
// what is stored. No thread waits between steps.
void runFrom(std::shared_ptr<const std::vector<Step>> steps, std::size_t index, Task<void>::Promise done,
             int runsLeft) {
  if (index == steps->size()) return done.setValue();
  const Fail fail = [steps, index, done, runsLeft](std::exception_ptr error) {
    if (isLockConflict(error) && runsLeft > 1) {
      logBusyStore(error);
      runInBackground([] { Clock::sleepFor(kBusyStorePause); })
          .then([steps, index, done, runsLeft] { runFrom(steps, index, done, runsLeft - 1); });
      return;
    }
    logMaintenanceError(error);
    done.setValue();
  };
  try {
    (*steps)[index]([steps, index, done, runsLeft] { runFrom(steps, index + 1, done, runsLeft); }, fail);
  } catch (...) {
    fail(std::current_exception());
  }
}

}  // namespace

Task<void> DatabaseService::runBackgroundMaintenance() {
  auto steps = std::make_shared<const std::vector<Step>>(std::vector<Step>{
      stepOf(&DatabaseService::processRecurringTransactions),
      stepOf(&DatabaseService::resolvePendingLinkedTransactions),
      stepOf(&DatabaseService::cleanupDuplicateAutoSnapshots),
      stepOf(&gapFillingOfEveryOwner),
  });
  Task<void>::Promise done;
  runFrom(std::move(steps), 0, done, kMaintenanceRunsOnBusyStore);
  return done.task();
}

}  // namespace vandrelle
