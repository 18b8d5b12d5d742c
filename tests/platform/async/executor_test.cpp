#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "platform/async/executor.h"

namespace vandrelle {
namespace {

TEST(Executor, StoppingRunsWhatWasQueuedAndRefusesLaterWork) {
  Executor pool(1);
  std::promise<void> gate;
  pool.submit([opened = gate.get_future().share()] { opened.wait(); });
  const auto queued = pool.run([] { return 5; });
  std::thread stopper([&] { pool.stop(); });
  gate.set_value();
  stopper.join();
  EXPECT_EQ(5, queued.wait());
  EXPECT_THROW(pool.run([] { return 1; }).wait(), ExecutorStopped);
  EXPECT_THROW(pool.submit([] {}), ExecutorStopped);
}

TEST(Executor, AJobWaitingOnAStoppedPoolEndsWithItsError) {
  Executor lookups(1);
  Executor waiter(1);
  lookups.stop();
  const auto waited = waiter.run([&] { return lookups.run([] { return 1; }).wait(); });
  EXPECT_THROW(waited.wait(), ExecutorStopped);
}

}  // namespace
}  // namespace vandrelle
