#include "app/services/ledger/database_service.h"

#include <exception>
#include <functional>
#include <iostream>
#include <memory>
#include <vector>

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

// Runs steps[index] and, once it has succeeded, the ones after it; the
// first failure is logged and ends the run. No thread waits between steps.
void runFrom(std::shared_ptr<const std::vector<Step>> steps, std::size_t index, Task<void>::Promise done) {
  if (index == steps->size()) return done.setValue();
  const Fail fail = [done](std::exception_ptr error) {
    logMaintenanceError(error);
    done.setValue();
  };
  try {
    (*steps)[index]([steps, index, done] { runFrom(steps, index + 1, done); }, fail);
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
  runFrom(std::move(steps), 0, done);
  return done.task();
}

}  // namespace vandrelle
