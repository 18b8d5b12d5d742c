#pragma once

#include <exception>
#include <functional>
#include <vector>

#include "platform/async/task.h"

namespace vandrelle {

using AwaitedStep = std::function<Task<void>()>;

// Runs the steps one after the other on the main loop, each started once the
// one before has finished; then `onDone`. The first failure ends the run and
// goes to `onFailed` (the later steps and `onDone` do not run). The callbacks
// must not touch widgets that may be gone by then, unless guarded.
//
// Threads: main loop only.
void runAwaitedSteps(std::vector<AwaitedStep> steps, std::function<void()> onDone,
                     std::function<void(std::exception_ptr)> onFailed);

}  // namespace vandrelle
