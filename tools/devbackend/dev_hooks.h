#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tools/devbackend/dev_context.h"

namespace vandrelle::devbackend {

// What tests arrange and inspect through /_dev/: failures armed for the next
// requests of a method and path, and the log of requests (method, path and
// query; never bodies or headers, so never a token).
//
// Threads: any; guarded by its mutex.
class DevHooks {
 public:
  struct Fault {
    std::string method;
    std::string path;
    int status = 500;
    int remaining = 1;
    nlohmann::json body;
  };

  void record(const httplib::Request& request);
  nlohmann::json log() const;
  void arm(Fault fault);
  // The armed failure that answers this request, counted down; nullopt when none.
  std::optional<Fault> takeFault(const httplib::Request& request);
  void clearLog();
  void reset();

 private:
  mutable std::mutex mutex_;
  std::vector<nlohmann::json> log_;  // guarded by mutex_
  std::vector<Fault> faults_;        // guarded by mutex_
};

// The /_dev/ routes: GET /_dev/mailbox (optional ?email=), POST /_dev/confirm
// {"email"}, POST /_dev/missing-table {"table","missing"}, POST /_dev/fail
// {"method","path","status","count","body"}, GET and DELETE /_dev/requests,
// POST /_dev/reset (every row, failure and log entry gone).
void addDevHookRoutes(httplib::Server& server, DevContext& context, DevHooks& hooks);

}  // namespace vandrelle::devbackend
