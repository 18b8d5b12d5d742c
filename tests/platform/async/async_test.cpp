/*
 * Tests the main-loop queue and the Task type built on it. MainLoop::post queues callbacks for the
 * main thread; the tests run them with pumpFor and pumpUntil on the test thread and also uninstall
 * and reinstall the loop. Task results from runInBackground or a Promise go to continuations in
 * one of two ways: through then, which runs on the main loop, or through whenSettled, which runs
 * on the thread that completes the task. CopyCounted shows whether a delivered value was copied on
 * the way.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "platform/async/executor.h"
#include "platform/async/main_loop.h"
#include "platform/async/task.h"
#include "tests/support/main_loop_pump.h"

namespace vandrelle {
namespace {

using testkit::pumpFor;
using testkit::pumpUntil;

// Counts the copies made of it, wherever they are made.
struct CopyCounted {
  // Static and atomic, so copies made on any thread add to one count; tests reset it before the
  // step they measure.
  static inline std::atomic<int> copies{0};
  int value = 0;
  explicit CopyCounted(int v) : value(v) {}
  // Copies increase the count, whether made by construction or assignment; the defaulted moves do
  // not.
  CopyCounted(const CopyCounted& other) : value(other.value) { ++copies; }
  CopyCounted(CopyCounted&&) noexcept = default;
  CopyCounted& operator=(const CopyCounted& other) {
    value = other.value;
    ++copies;
    return *this;
  }
  CopyCounted& operator=(CopyCounted&&) noexcept = default;
};

// After uninstall, posts from the main thread and from a worker are both dropped without throwing.
// Dropping destroys the callbacks, which releases their copies of captured, so use_count falls
// back to 1.
TEST(MainLoop, PostAfterUninstallIsDroppedWithoutRunning) {
  auto captured = std::make_shared<int>(1);
  bool ran = false;
  MainLoop::uninstall();
  EXPECT_NO_THROW(MainLoop::post([&ran, captured] { ran = true; }));
  std::thread worker([&] { MainLoop::post([&ran, captured] { ran = true; }); });
  worker.join();
  MainLoop::install();
  // Pumping for 20 ms gives any callback kept across the reinstall a chance to run before the
  // check.
  pumpFor(std::chrono::milliseconds(20));
  EXPECT_FALSE(ran);
  EXPECT_EQ(1, captured.use_count()) << "the dropped callbacks are destroyed";

  // A post made after the reinstall does run.
  bool afterReinstall = false;
  MainLoop::post([&] { afterReinstall = true; });
  EXPECT_TRUE(pumpUntil([&] { return afterReinstall; }));
}

// Four threads post every 20 microseconds while the main thread uninstalls and reinstalls the loop
// fifty times. The test passes if the process survives and a later post still runs.
TEST(MainLoop, PostsFromOtherThreadsWhileItIsTornDownAreSafe) {
  std::atomic<bool> stop{false};
  std::atomic<int> ran{0};
  std::vector<std::thread> posters;
  for (int i = 0; i < 4; ++i) {
    posters.emplace_back([&] {
      while (!stop) {
        MainLoop::post([&ran] { ++ran; });
        std::this_thread::sleep_for(std::chrono::microseconds(20));
      }
    });
  }
  for (int round = 0; round < 50; ++round) {
    MainLoop::uninstall();
    MainLoop::install();
    pumpFor(std::chrono::milliseconds(1));
  }
  stop = true;
  for (auto& poster : posters) poster.join();
  // Read after every poster has joined, so only the post below can raise ran past it.
  const int before = ran;
  MainLoop::post([&ran] { ++ran; });
  EXPECT_TRUE(pumpUntil([&] { return ran > before; }));
}

// A thousand posts must run in the order they were made.
TEST(MainLoop, RunsPostedCallbacksInOrder) {
  std::vector<int> seen;
  for (int i = 0; i < 1000; ++i) MainLoop::post([&seen, i] { seen.push_back(i); });
  ASSERT_TRUE(pumpUntil([&] { return seen.size() == 1000; }));
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(i, seen[i]);
}

// An exception thrown in the background reaches the error continuation of then, and wait rethrows
// it as the same type.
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
  // The continuation must run on the main thread, which is the one pumping here.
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

// No pumping is done here: the callback must already have run on the producer thread by the time
// that thread is joined.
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

TEST(Task, ValueMovesToItsContinuationWithoutACopy) {
  int seen = 0;
  {
    // The promise ends with the block, before the main loop delivers. The continuation is then the
    // value's only holder, so the value must arrive by moving it.
    Task<CopyCounted>::Promise promise;
    promise.task().then([&](CopyCounted value) { seen = value.value; });
    // Reset after then, so only copies made while setting and delivering the value are counted.
    CopyCounted::copies = 0;
    promise.setValue(CopyCounted(5));
  }
  ASSERT_TRUE(pumpUntil([&] { return seen == 5; }));
  EXPECT_EQ(0, CopyCounted::copies);

  // Still shared by another handle: the continuation gets a copy and the
  // other handle still reads the value.
  Task<CopyCounted>::Promise shared;
  shared.task().then([&](CopyCounted value) { seen = value.value; });
  shared.setValue(CopyCounted(6));
  ASSERT_TRUE(pumpUntil([&] { return seen == 6; }));
  EXPECT_EQ(6, shared.task().wait().value);
}

// A unique_ptr result can only be moved, so delivery must work without copying.
TEST(Task, ValueThatCannotBeCopiedReachesItsContinuation) {
  int seen = 0;
  runInBackground([] { return std::make_unique<int>(8); }).then([&](std::unique_ptr<int> value) { seen = *value; });
  ASSERT_TRUE(pumpUntil([&] { return seen == 8; }));
}

// The first continuation throws; the second must still get 3. setValue itself must return
// normally, since an exception escaping it would fail the test.
TEST(Task, ContinuationThatThrowsDoesNotKeepTheOthersFromTheOutcome) {
  Task<int>::Promise promise;
  int seen = 0;
  promise.task().whenSettled([](const std::optional<int>&, std::exception_ptr) { throw std::runtime_error("bad"); });
  promise.task().whenSettled([&](const std::optional<int>& value, std::exception_ptr) { seen = *value; });
  promise.setValue(3);
  EXPECT_EQ(3, seen);
}

}  // namespace
}  // namespace vandrelle
