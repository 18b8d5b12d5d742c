#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/async/row_progress.h"

namespace vandrelle::testkit {

// Every count a RowProgress passes on, from whatever thread the work runs
// on, and the one check the engine's long operations share: the counts rise
// from the first to all of the rows, each of the same total.
class RowProgressLog {
 public:
  using Count = std::pair<std::size_t, std::size_t>;

  RowProgress progress() const {
    return RowProgress([counts = counts_](std::size_t done, std::size_t total) {
      const std::lock_guard lock(counts->mutex);
      counts->list.emplace_back(done, total);
    });
  }

  std::vector<Count> counts() const {
    const std::lock_guard lock(counts_->mutex);
    return counts_->list;
  }

  // Rising one by one at most `largestStep` apart, from `firstDone`, to `total` of `total`.
  void expectRisingTo(std::size_t total, std::size_t firstDone = 0, std::size_t largestStep = 1) const {
    const auto list = counts();
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(Count(firstDone, total), list.front());
    EXPECT_EQ(Count(total, total), list.back());
    for (std::size_t i = 1; i < list.size(); ++i) {
      EXPECT_EQ(total, list[i].second) << "at report " << i;
      EXPECT_LT(list[i - 1].first, list[i].first) << "at report " << i;
      EXPECT_LE(list[i].first - list[i - 1].first, largestStep) << "at report " << i;
    }
  }

 private:
  struct Shared {
    std::mutex mutex;
    std::vector<Count> list;
  };
  std::shared_ptr<Shared> counts_ = std::make_shared<Shared>();
};

}  // namespace vandrelle::testkit
