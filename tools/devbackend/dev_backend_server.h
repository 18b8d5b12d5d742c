#pragma once

#include <httplib.h>

#include <memory>
#include <thread>

#include "tools/devbackend/dev_backend_options.h"
#include "tools/devbackend/dev_context.h"
#include "tools/devbackend/dev_hooks.h"
#include "tools/devbackend/dev_store.h"
#include "tools/devbackend/late_fault_hook.h"
#include "tools/devbackend/offline_sessions.h"
#include "tools/devbackend/page_cursors.h"

namespace vandrelle::devbackend {

// The local backend server: the hosted service's authentication, factor,
// table and function API over one SQLite file, bound to 127.0.0.1 only. Every
// request but the /_dev/ hooks needs the anon key in its "apikey" header;
// request bodies above the options' limit (128 MB by default) are refused
// with 413.
//
// Threads: construct, `start` and destroy on one thread; requests run on
// cpp-httplib's pool and meet only in the store and the hooks.
class DevBackendServer {
 public:
  // Opens the data file and binds the port (a free one for port 0); throws
  // when either fails.
  explicit DevBackendServer(DevBackendOptions options);
  // Stops serving and joins the serving thread.
  ~DevBackendServer();
  DevBackendServer(const DevBackendServer&) = delete;
  DevBackendServer& operator=(const DevBackendServer&) = delete;

  int port() const { return port_; }
  // Serves on a thread of its own until the destructor.
  void start();
  // Serves on the calling thread until `stop`.
  void serve();
  void stop();

 private:
  httplib::Server::HandlerResponse screen(const httplib::Request& request, httplib::Response& response);
  void finish(const httplib::Request& request, httplib::Response& response);

  DevBackendOptions options_;
  DevStore store_;
  AttemptLimits attempts_;
  DevContext context_;
  DevHooks hooks_;
  LateFaults lateFaults_;
  OfflineSessions offlineSessions_;
  PageCursors pageCursors_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

}  // namespace vandrelle::devbackend
