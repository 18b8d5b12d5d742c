/*
 * Runs asynchronous steps one after another, starting each only after the previous one has
 * succeeded, and ends with onDone or with the first failure passed to onFailed. A shared Run keeps
 * the steps and callbacks alive through every continuation until the chain ends.
 */
#include "app/screens/transactions/awaited_steps.h"

#include <memory>

namespace vandrelle {
namespace {

struct Run {
  std::vector<AwaitedStep> steps;
  std::function<void()> onDone;
  std::function<void(std::exception_ptr)> onFailed;
};

void runFrom(std::shared_ptr<Run> run, std::size_t next) {
  // With no steps, onDone runs at once and synchronously.
  if (next == run->steps.size()) {
    run->onDone();
    return;
  }
  Task<void> step = [&]() -> Task<void> {
    try {
      return run->steps[next]();
    } catch (...) {  // a step that throws as it starts fails like one that fails later
      return Task<void>::fromException(std::current_exception());
    }
  }();
  step.then([run, next] { runFrom(run, next + 1); }, [run](std::exception_ptr error) { run->onFailed(error); });
}

}  // namespace

void runAwaitedSteps(std::vector<AwaitedStep> steps, std::function<void()> onDone,
                     std::function<void(std::exception_ptr)> onFailed) {
  runFrom(std::make_shared<Run>(Run{std::move(steps), std::move(onDone), std::move(onFailed)}), 0);
}

}  // namespace vandrelle
