/*
 * Enforces per-kind, per-subject failure windows behind one mutex. check and recordFailure read
 * the same clock, which advanceClock freezes and clear returns to wall time.
 */
#include "tools/devbackend/attempt_limits.h"

#include "tools/devbackend/api_failure.h"
#include "tools/devbackend/dev_time.h"

namespace vandrelle::devbackend {

std::int64_t AttemptLimits::now() const { return stoppedAt_.value_or(nowUnix()); }

void AttemptLimits::check(const std::string& kind, const std::string& subject) {
  std::lock_guard lock(mutex_);
  const auto found = windows_.find({kind, subject});
  // A pair with no recorded failure is never refused; find is used so that check adds no entry.
  if (found == windows_.end()) return;
  const Window& window = found->second;
  if (window.failures >= kMaxFailures && now() < window.startedAt + kWindowSeconds)
    throw ApiFailure::auth(429, "over_request_rate_limit", "Too many attempts. Please wait a few minutes and try again.");
}

void AttemptLimits::recordFailure(const std::string& kind, const std::string& subject) {
  std::lock_guard lock(mutex_);
  Window& window = windows_[{kind, subject}];
  // An expired window restarts at the current time. With five failures from t=0, check refuses
  // until t=300, and a failure at t=300 starts a new window with a count of one.
  if (window.failures == 0 || now() >= window.startedAt + kWindowSeconds) window = Window{.startedAt = now()};
  ++window.failures;
}

void AttemptLimits::advanceClock(std::int64_t seconds) {
  std::lock_guard lock(mutex_);
  stoppedAt_ = now() + seconds;
}

void AttemptLimits::clear() {
  std::lock_guard lock(mutex_);
  windows_.clear();
  stoppedAt_.reset();
}

}  // namespace vandrelle::devbackend
