/*
 * Runs a sheet's write steps at most once at a time, with running_ as a latch. On success
 * afterWrite runs and the route closes. On failure the error is logged and the latch is released.
 * The Liveness guards keep callbacks that finish after this object is gone from touching it.
 */
#include "app/screens/budgeting/sheet_write.h"

#include "app/screens/transactions/sheet_failure_log.h"

namespace vandrelle {

void SheetWrite::start(std::vector<AwaitedStep> steps, std::string failurePrefix, std::function<void()> afterWrite) {
  if (running_) return;
  running_ = true;
  // Guarded: if this SheetWrite is gone when the steps finish, nothing closes; without a route
  // set, nothing closes either.
  const auto closeSheet = liveness_.guard([this] {
    if (route_) host_.close(*route_);
  });
  runAwaitedSteps(
      std::move(steps),
      [afterWrite = std::move(afterWrite), closeSheet] {
        if (afterWrite) afterWrite();
        // Still running: the closing sheet takes no second press.
        closeSheet();
      },
      [failurePrefix = std::move(failurePrefix),
       takeAnotherPress = liveness_.guard([this] { running_ = false; })](std::exception_ptr error) {
        logSheetFailure(failurePrefix, error);
        takeAnotherPress();
      });
}

}  // namespace vandrelle
