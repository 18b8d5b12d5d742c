/*
 * Covers the basics beneath tasks: MainLoop::post runs callbacks in posting order. runInBackground
 * tasks deliver values, completion and exceptions to then handlers on the main loop, and wait
 * rethrows a failure.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/async/executor.h"
#include "platform/async/main_loop.h"
#include "platform/async/task.h"
#include "support/main_loop_pump.h"

namespace vandrelle {
namespace {

using testing::pumpUntil;

TEST(MainLoop, RunsPostedCallbacksInOrder) {
  std::vector<int> seen;
  // All 1000 posts are queued before any pumping, and each must run in the order posted.
  for (int i = 0; i < 1000; ++i) MainLoop::post([&seen, i] { seen.push_back(i); });
  ASSERT_TRUE(pumpUntil([&] { return seen.size() == 1000; }));
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(i, seen[i]);
}

TEST(Task, ExceptionReachesThenAndWait) {
  auto task = runInBackground([]() -> int { throw std::runtime_error("boom"); });
  std::string message;
  // The value handler must not be called for a task that threw.
  task.then([](int) { FAIL() << "value delivered"; },
            [&](std::exception_ptr e) {
              try {
                std::rethrow_exception(e);
              } catch (const std::exception& error) {
                message = error.what();
              }
            });
  ASSERT_TRUE(pumpUntil([&] { return !message.empty(); }));
  EXPECT_EQ("boom", message);
  // wait on the failed task rethrows the stored exception, so its type is still
  // std::runtime_error.
  EXPECT_THROW(task.wait(), std::runtime_error);
}

TEST(Task, ValueArrivesOnMainLoop) {
  bool onMain = false;
  int value = 0;
  runInBackground([] { return 42; }).then([&](int v) {
    onMain = MainLoop::isMainThread();
    value = v;
  });
  ASSERT_TRUE(pumpUntil([&] { return value == 42; }));
  EXPECT_TRUE(onMain);
}

TEST(Task, VoidTaskDeliversCompletionAndError) {
  bool completed = false;
  // A void task's then takes a completion handler with no argument.
  runInBackground([] {}).then([&] { completed = true; });
  ASSERT_TRUE(pumpUntil([&] { return completed; }));
  auto failing = runInBackground([] { throw std::runtime_error("void boom"); });
  EXPECT_THROW(failing.wait(), std::runtime_error);
}

}  // namespace
}  // namespace vandrelle
