/*
 * Checks that a RowProgress passes a (done, total) count on to its listener only when the count
 * moves on, and that copies share that record. It also checks that postedToMainLoop hands a worker
 * thread's counts to the main loop. Within one interval only the first and last counts are
 * expected to arrive; counts spaced further apart all arrive in order.
 */
#include "platform/async/row_progress.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <utility>
#include <vector>

#include "platform/async/posted_progress.h"
#include "tests/support/main_loop_pump.h"

namespace vandrelle {
namespace {

using Count = std::pair<std::size_t, std::size_t>;

TEST(RowProgress, PassesOnOnlyCountsThatMoveOn) {
  const struct {
    const char* name;
    std::vector<Count> reported;
    std::vector<Count> passedOn;
  } kCases[] = {
      {"rising", {{0, 5}, {2, 5}, {5, 5}}, {{0, 5}, {2, 5}, {5, 5}}},
      {"a repeat", {{0, 5}, {2, 5}, {2, 5}, {5, 5}, {5, 5}}, {{0, 5}, {2, 5}, {5, 5}}},
      {"started over", {{0, 5}, {3, 5}, {0, 5}, {1, 5}, {3, 5}, {4, 5}, {5, 5}}, {{0, 5}, {3, 5}, {4, 5}, {5, 5}}},
      {"a new total at the end", {{0, 6}, {6, 6}, {6, 7}, {7, 7}}, {{0, 6}, {6, 6}, {6, 7}, {7, 7}}},
      {"a first count above zero", {{4, 9}, {9, 9}}, {{4, 9}, {9, 9}}},
  };
  // The cases trace the rule. In "started over", 0, 1 and 3 after 3 are dropped and 4 goes on. In
  // "a new total at the end", 6 of 7 goes on after 6 of 6 because the total changed. A first count
  // above zero still goes on.
  for (const auto& c : kCases) {
    std::vector<Count> passedOn;
    const RowProgress progress([&](std::size_t done, std::size_t total) { passedOn.emplace_back(done, total); });
    // The copy is made before any report, and the expectations hold only if it shares the
    // original's record of the last count passed on.
    const RowProgress copy = progress;
    for (std::size_t i = 0; i < c.reported.size(); ++i)
      (i % 2 ? copy : progress).report(c.reported[i].first, c.reported[i].second);
    EXPECT_EQ(c.passedOn, passedOn) << c.name;
  }
}

TEST(RowProgress, WithoutAListenerReportsToNoOne) {
  // A default RowProgress and one built from an empty Listener must both accept reports without
  // calling anything.
  EXPECT_NO_THROW(RowProgress().report(1, 2));
  EXPECT_NO_THROW(RowProgress(RowProgress::Listener()).report(1, 2));
}

TEST(PostedProgress, AWorkersCountsReachTheMainLoopThinnedToTheFirstAndTheLastWithinAnInterval) {
  std::vector<Count> arrived;
  const std::thread::id mainThread = std::this_thread::get_id();
  bool allOnMainLoop = true;
  // With a one-hour interval every count after the first lands in the same interval, so of 0..1000
  // only 0 and 1000 are expected.
  const auto listener = postedToMainLoop(
      [&](std::size_t done, std::size_t total) {
        allOnMainLoop = allOnMainLoop && std::this_thread::get_id() == mainThread;
        arrived.emplace_back(done, total);
      },
      std::chrono::hours(1));
  std::thread worker([&] {
    for (std::size_t done = 0; done <= 1000; ++done) listener(done, 1000);
  });
  worker.join();
  // pumpUntil runs main-loop callbacks until two counts have arrived. pumpPending then drains
  // anything still queued, so a third delivery would fail the check below.
  ASSERT_TRUE(testkit::pumpUntil([&] { return arrived.size() == 2; }));
  testkit::pumpPending();
  EXPECT_EQ((std::vector<Count>{{0, 1000}, {1000, 1000}}), arrived);
  EXPECT_TRUE(allOnMainLoop);
}

TEST(PostedProgress, CountsFurtherApartThanTheIntervalAllArriveInOrder) {
  std::vector<Count> arrived;
  const auto listener = postedToMainLoop(
      [&](std::size_t done, std::size_t total) { arrived.emplace_back(done, total); }, std::chrono::milliseconds(0));
  std::thread worker([&] {
    for (std::size_t done = 0; done <= 50; ++done) {
      listener(done, 50);
      // Sleeping 200 microseconds keeps each count apart from the last, so with a zero interval
      // all 51 must arrive.
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  worker.join();
  ASSERT_TRUE(testkit::pumpUntil([&] { return arrived.size() == 51; }));
  for (std::size_t done = 0; done <= 50; ++done) EXPECT_EQ(Count(done, 50), arrived[done]);
}

}  // namespace
}  // namespace vandrelle
