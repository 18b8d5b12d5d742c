/*
 * Throttles progress counts onto the main loop; because its state is shared, every copy of the
 * listener throttles against one timestamp.
 */
#include "platform/async/posted_progress.h"

#include <memory>
#include <optional>
#include <utility>

#include "platform/async/main_loop.h"

namespace vandrelle {

RowProgress::Listener postedToMainLoop(RowProgress::Listener onMainLoop, std::chrono::milliseconds interval) {
  using Clock = std::chrono::steady_clock;
  auto lastPost = std::make_shared<std::optional<Clock::time_point>>();
  auto receiver = std::make_shared<const RowProgress::Listener>(std::move(onMainLoop));
  return [lastPost, receiver, interval](std::size_t done, std::size_t total) {
    const auto now = Clock::now();
    // With a 100 ms interval, 40 of 100 arriving 30 ms after the last post is dropped, while 100
    // of 100 always posts.
    if (*lastPost && done < total && now - **lastPost < interval) return;
    *lastPost = now;
    MainLoop::post([receiver, done, total] { (*receiver)(done, total); });
  };
}

}  // namespace vandrelle
