#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace vandrelle::devbackend {

// Failed guesses of a secret, counted per kind ("password", "factor") and
// subject (an e-mail address, a factor id), as the hosted service limits
// them: once kMaxFailures have failed within kWindowSeconds of the first of
// them, every further attempt of that kind and subject is refused until the
// window has passed. Held in memory: a restart forgets them, as a reset does.
//
// The clock is the wall clock until a test hook stops it; from then on only
// the hook moves it, so a test neither waits out a window nor races the
// seconds that pass while it runs.
//
// Threads: any; guarded by its mutex.
class AttemptLimits {
 public:
  static constexpr int kMaxFailures = 5;
  static constexpr std::int64_t kWindowSeconds = 300;

  // Throws the 429 refusal when the subject's window is closed.
  void check(const std::string& kind, const std::string& subject);
  void recordFailure(const std::string& kind, const std::string& subject);
  // Stops the clock where it is now and moves it on `seconds`.
  void advanceClock(std::int64_t seconds);
  // Every count gone and the clock back to the wall clock.
  void clear();

 private:
  struct Window {
    std::int64_t startedAt = 0;
    int failures = 0;
  };
  std::int64_t now() const;  // needs mutex_

  std::mutex mutex_;
  std::map<std::pair<std::string, std::string>, Window> windows_;  // guarded by mutex_
  std::optional<std::int64_t> stoppedAt_;                          // guarded by mutex_
};

}  // namespace vandrelle::devbackend
