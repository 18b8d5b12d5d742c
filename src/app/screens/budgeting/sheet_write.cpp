#include "app/screens/budgeting/sheet_write.h"

#include "app/screens/transactions/sheet_failure_log.h"

namespace vandrelle {

void SheetWrite::start(std::vector<AwaitedStep> steps, std::string failurePrefix, std::function<void()> afterWrite) {
  if (running_) return;
  running_ = true;
  std::weak_ptr<bool> alive = alive_;
  runAwaitedSteps(
      std::move(steps),
      [alive, this, afterWrite = std::move(afterWrite)] {
        if (afterWrite) afterWrite();
        // Still running: the closing sheet takes no second press.
        if (alive.lock() && route_) host_.close(*route_);
      },
      [alive, this, failurePrefix = std::move(failurePrefix)](std::exception_ptr error) {
        logSheetFailure(failurePrefix, error);
        if (alive.lock()) running_ = false;
      });
}

}  // namespace vandrelle
