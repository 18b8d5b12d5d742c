#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vandrelle::devbackend {

// Failures armed for a later request of a method and path: the first
// `passes` requests that match go through untouched, the one after them is
// answered with `status` and `body`, and the failure is used up. Tests reach
// the middle of a run of requests to one path this way (the third chunk of an
// upload), which the hooks that fail the next requests cannot.
//
// Threads: any; guarded by its mutex.
class LateFaults {
 public:
  struct Fault {
    std::string method;
    std::string path;
    int passes = 0;
    int status = 500;
    nlohmann::json body;
  };

  void arm(Fault fault);
  // The failure that answers this request, if its passes are used up.
  std::optional<Fault> take(const httplib::Request& request);
  void clear();

 private:
  std::mutex mutex_;
  std::vector<Fault> faults_;  // guarded by mutex_
};

// POST /_dev/fail-later {"method","path","passes","status","body"}.
void addLateFaultRoute(httplib::Server& server, LateFaults& faults);

}  // namespace vandrelle::devbackend
