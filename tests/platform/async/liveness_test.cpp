/*
 * Tests Liveness, which ties callbacks to the lifetime of the object that owns it. guard wraps a
 * callback and drops calls once the owner is destroyed. guardStep wraps a step of a Task chain;
 * once the owner is gone, the step fails the chain with OwnerGone and skips the steps after it.
 * Receiver owns a Liveness and hands out guarded recorders that write into a log living outside
 * it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/liveness.h"
#include "platform/async/task.h"
#include "tests/support/main_loop_pump.h"

namespace vandrelle {
namespace {

using testkit::pumpUntil;

// An owner whose guarded callback records into a log that outlives it.
struct Receiver {
  explicit Receiver(std::vector<std::string>& log) : log(log) {}
  std::function<void(const std::string&)> recorder() {
    // this is captured as a raw pointer; only the guard stops calls made after the Receiver is
    // gone from reaching it.
    return liveness.guard([this](const std::string& text) { log.push_back(text); });
  }
  std::vector<std::string>& log;
  Liveness liveness;
};

TEST(Liveness, AGuardedCallbackRunsWhileItsOwnerLivesAndIsDroppedAfterwards) {
  std::vector<std::string> log;
  auto receiver = std::make_unique<Receiver>(log);
  auto record = receiver->recorder();
  // A copy of the guarded callback obeys the same owner as the original.
  auto copy = record;
  record("while alive");
  copy("copy while alive");
  receiver.reset();
  record("after destruction");
  copy("copy after destruction");
  EXPECT_EQ((std::vector<std::string>{"while alive", "copy while alive"}), log);
}

// The early value is logged before the owner is destroyed; the late value comes after and must be
// dropped.
TEST(Liveness, ALateTaskResultForADestroyedOwnerIsDropped) {
  std::vector<std::string> log;
  Task<std::string>::Promise early;
  Task<std::string>::Promise late;
  auto receiver = std::make_unique<Receiver>(log);
  early.task().then(receiver->recorder());
  late.task().then(receiver->recorder());
  early.setValue("early");
  ASSERT_TRUE(pumpUntil([&] { return log.size() == 1; }));
  receiver.reset();
  bool delivered = false;
  // An unguarded continuation shows that the late value really was delivered, so its absence from
  // the log comes from the guard.
  late.task().then([&](const std::string&) { delivered = true; });
  late.setValue("late");
  ASSERT_TRUE(pumpUntil([&] { return delivered; }));
  EXPECT_EQ((std::vector<std::string>{"early"}), log);
}

TEST(Liveness, AGuardedStepEndsTheFlowOnceItsOwnerIsGone) {
  Task<int>::Promise start;
  int laterSteps = 0;
  auto owner = std::make_unique<Liveness>();
  const auto flow = start.task()
                        .next(owner->guardStep([](int value) { return value + 1; }))
                        .next([&](int value) {
                          ++laterSteps;
                          return value;
                        });
  // The owner is destroyed before the first value is set, so the guarded step never runs its
  // function.
  owner.reset();
  start.setValue(1);
  std::string error;
  flow.then([](int) {}, [&](std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const OwnerGone& gone) {
      error = gone.what();
    }
  });
  ASSERT_TRUE(pumpUntil([&] { return !error.empty(); }));
  EXPECT_EQ("The owner of this flow is gone", error);
  // The failure skips the step that follows the guarded one.
  EXPECT_EQ(0, laterSteps);
}

TEST(Liveness, AGuardedStepPassesItsValueOnWhileItsOwnerLives) {
  Liveness owner;
  // A guarded step may return a Task, and its result is passed on: 20 + 22 gives 42.
  const auto flow = Task<int>::capture([] { return 20; }).next(owner.guardStep([](int value) {
    return Task<int>::capture([value] { return value + 22; });
  }));
  EXPECT_EQ(42, testkit::pumpWait(flow));
}

}  // namespace
}  // namespace vandrelle
