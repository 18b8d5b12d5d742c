#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/async/executor.h"
#include "platform/async/main_loop.h"
#include "platform/async/task.h"
#include "tests/support/main_loop_pump.h"

namespace vandrelle {
namespace {

using testkit::pumpUntil;

TEST(MainLoop, RunsPostedCallbacksInOrder) {
  std::vector<int> seen;
  for (int i = 0; i < 1000; ++i) MainLoop::post([&seen, i] { seen.push_back(i); });
  ASSERT_TRUE(pumpUntil([&] { return seen.size() == 1000; }));
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(i, seen[i]);
}

TEST(Task, ExceptionReachesThenAndWait) {
  auto task = runInBackground([]() -> int { throw std::runtime_error("boom"); });
  std::string message;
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
  runInBackground([] {}).then([&] { completed = true; });
  ASSERT_TRUE(pumpUntil([&] { return completed; }));
  auto failing = runInBackground([] { throw std::runtime_error("void boom"); });
  EXPECT_THROW(failing.wait(), std::runtime_error);
}

TEST(Task, WhenSettledRunsOnTheCompletingThreadWithoutTheMainLoop) {
  Task<int>::Promise promise;
  std::thread::id ranOn;
  int seen = 0;
  promise.task().whenSettled([&](const std::optional<int>& value, std::exception_ptr) {
    ranOn = std::this_thread::get_id();
    seen = *value;
  });
  std::thread producer([&] { promise.setValue(7); });
  const auto producerId = producer.get_id();
  producer.join();
  EXPECT_EQ(producerId, ranOn);
  EXPECT_EQ(7, seen);

  // Already complete: at once, on the calling thread, error included.
  auto failed = Task<void>::fromException(std::make_exception_ptr(std::runtime_error("late")));
  bool sawError = false;
  failed.whenSettled([&](const auto&, std::exception_ptr error) { sawError = error != nullptr; });
  EXPECT_TRUE(sawError);
}

}  // namespace
}  // namespace vandrelle
