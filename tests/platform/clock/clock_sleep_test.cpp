/*
 * Checks that Clock::sleepFor hands each wait to a sleeper installed for testing, and that real
 * sleeping comes back after Clock::reset.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "platform/clock/clock.h"
#include "platform/clock/iso_date_time.h"

namespace vandrelle {
namespace {

using namespace std::chrono_literals;

TEST(Clock, SleepGoesToTheInstalledSleeperUntilReset) {
  std::vector<std::chrono::microseconds> waits;
  Clock::setNowForTesting(localDate(2024, 1, 1));
  // The sleeper also advances the pinned now, so 2s and then 120ms leave the clock at
  // 00:00:02.120.
  Clock::setSleeperForTesting([&](std::chrono::microseconds duration) {
    waits.push_back(duration);
    Clock::setNowForTesting(Clock::now() + duration);
  });
  Clock::sleepFor(2s);
  Clock::sleepFor(120ms);
  EXPECT_EQ((std::vector<std::chrono::microseconds>{2s, 120ms}), waits);
  EXPECT_EQ(localDateTime(2024, 1, 1, 0, 0, 2, 120), Clock::now());

  Clock::reset();
  Clock::sleepFor(1ms);  // a real, short wait
  EXPECT_EQ(2u, waits.size());
}

}  // namespace
}  // namespace vandrelle
