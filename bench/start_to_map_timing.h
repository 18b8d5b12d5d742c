#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>

#include <X11/Xlib.h>

namespace vandrelle::bench {

// Starts `program` (no arguments, this process's environment) and gives the
// milliseconds until a top-level window is mapped on `display`, or none when
// it fails to start or maps nothing within `deadlineMs`. `whileShown` runs
// with the program's id and its mapped window once it is mapped; the program is then ended and the
// display's pending events dropped, so the next run starts clean. The display
// must have selected SubstructureNotifyMask on its root window.
//
// Threads: the thread that owns `display`.
std::optional<double> timeStartToMap(Display* display, const std::string& program, int deadlineMs,
                                     const std::function<void(pid_t, Window)>& whileShown = {});

}  // namespace vandrelle::bench
