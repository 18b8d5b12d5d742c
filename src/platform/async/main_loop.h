#pragma once

#include <functional>

namespace vandrelle {

// The one way onto the GLib main loop from any thread.
//
// `install()` must run on the main thread before the first `post()`; it creates
// the Glib::Dispatcher that wakes the loop. Posted callbacks run on the main
// loop in the order they were posted. An exception thrown by a callback is
// logged and dropped so that it never unwinds through GLib.
//
// `uninstall()` drops what is still queued. From then on, and while the
// process ends (the dispatch state is never destroyed), `post` drops its
// callback: it is destroyed on the posting thread without running, so a late
// result of a worker is lost, never delivered to freed memory. A post before
// the first `install` throws std::logic_error.
//
// Threads: `post` from any thread; `install`, `uninstall` and
// `isMainThread`'s notion of "main" belong to the thread that installed.
class MainLoop {
 public:
  static void install();
  static void uninstall();
  static bool isInstalled();
  static void post(std::function<void()> callback);
  static bool isMainThread();
};

}  // namespace vandrelle
