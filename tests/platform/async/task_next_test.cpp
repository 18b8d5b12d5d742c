/*
 * Tests Task::next chains. Each step gets the previous value on the main loop and may return a
 * plain value or another Task, which the chain waits for before going on. An error from the first
 * task, a throwing step or a failed returned task skips all later steps and settles the chain with
 * that error. void tasks chain into value tasks and back.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/async/executor.h"
#include "platform/async/main_loop.h"
#include "platform/async/task.h"
#include "tests/support/main_loop_pump.h"

namespace vandrelle {
namespace {

using testkit::pumpUntil;

// The outcome of a task once settled: its value, or "error: <what>".
template <class T>
std::string settledText(const Task<T>& task) {
  // then runs both handlers through the main loop, so text is filled in only while pumpUntil
  // pumps. std::to_string never gives an empty string, so an empty text means the task has not
  // settled yet.
  std::string text;
  task.then([&](T value) { text = std::to_string(value); },
            [&](std::exception_ptr error) {
              try {
                std::rethrow_exception(error);
              } catch (const std::exception& e) {
                text = std::string("error: ") + e.what();
              }
            });
  EXPECT_TRUE(pumpUntil([&] { return !text.empty(); }));
  return text;
}

// Builds an already-failed task whose error is a std::runtime_error carrying what.
Task<int> failed(const char* what) { return Task<int>::fromException(std::make_exception_ptr(std::runtime_error(what))); }

TEST(TaskNext, StepsRunInOrderOnTheMainLoopWithValuesAndTasks) {
  std::vector<std::string> steps;
  // 20 from the background is doubled to 40 on the main loop, and the next step adds 2 in the
  // background for the expected 42.
  const auto result = runInBackground([] { return 20; })
                          .next([&](int value) {
                            steps.push_back(MainLoop::isMainThread() ? "double on main" : "double elsewhere");
                            return value * 2;
                          })
                          .next([&](int value) {
                            steps.push_back("add in background");
                            // Returning a Task makes the chain wait for it, so the result settles
                            // with its value and not with a nested task.
                            return runInBackground([value] { return value + 2; });
                          });
  EXPECT_EQ("42", settledText(result));
  EXPECT_EQ((std::vector<std::string>{"double on main", "add in background"}), steps);
}

TEST(TaskNext, AnErrorSkipsEveryLaterStep) {
  const struct {
    const char* name;
    Task<int> start;
    bool firstThrows;
    bool firstFails;
    const char* expected;
  } kCases[] = {
      {"the first task fails", failed("no store"), false, false, "error: no store"},
      {"a step throws", Task<int>::capture([] { return 1; }), true, false, "error: step threw"},
      {"a step's task fails", Task<int>::capture([] { return 1; }), false, true, "error: step's task failed"},
  };
  for (const auto& c : kCases) {
    int laterSteps = 0;
    const auto result = c.start
                            .next([&](int value) -> Task<int> {
                              if (c.firstThrows) throw std::runtime_error("step threw");
                              if (c.firstFails) return failed("step's task failed");
                              return Task<int>::capture([value] { return value; });
                            })
                            .next([&](int value) {
                              ++laterSteps;
                              return value;
                            });
    EXPECT_EQ(c.expected, settledText(result)) << c.name;
    // laterSteps counts calls to the second step, which must not run in any case.
    EXPECT_EQ(0, laterSteps) << c.name;
  }
}

TEST(TaskNext, VoidTasksChainBothWays) {
  bool saved = false;
  // A step that returns nothing turns a Task<int> into a Task<void>.
  const Task<void> save = runInBackground([] { return 7; }).next([&](int) { saved = true; });
  // A void task's next takes a step with no argument.
  const Task<int> counted = save.next([] { return 3; });
  EXPECT_EQ("3", settledText(counted));
  EXPECT_TRUE(saved);
}

}  // namespace
}  // namespace vandrelle
