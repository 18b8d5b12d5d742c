#pragma once

#include <chrono>

#include "platform/async/row_progress.h"

namespace vandrelle {

// A RowProgress listener for work off the main loop that hands the counts to
// `onMainLoop` through MainLoop::post, at most one every `interval`, the
// first count and the last (done equal to total) always: a view then moves a
// few times a second however fast the rows go, and the main loop never queues
// more than the view can show. The caller guards `onMainLoop` (Liveness)
// when its receiver may go first.
//
// Threads: the listener from one thread at a time; `onMainLoop` runs on the
// main loop.
RowProgress::Listener postedToMainLoop(RowProgress::Listener onMainLoop,
                                       std::chrono::milliseconds interval = std::chrono::milliseconds(100));

}  // namespace vandrelle
