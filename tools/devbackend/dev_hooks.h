#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tools/devbackend/dev_context.h"

namespace vandrelle::devbackend {

// What tests arrange and inspect through /_dev/: failures armed for the next
// requests of a method and path, holds and cuts of the next request of a
// method and path, and the log of requests (method, path, query and the
// size of the body; never bodies or headers, so never a token) with the
// bytes of every request and answer body since the log was last cleared.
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

  // The next request of `method` and `path` (and, when `query` is not empty,
  // whose query contains it) waits `duration`, or until a release, before it
  // is served.
  struct Hold {
    std::string method;
    std::string path;
    std::chrono::milliseconds duration{0};
    std::string query;
  };
  // The answer to the next request of `method` and `path` declares its whole
  // length but sends only its first `bytes` before the connection closes.
  struct Cut {
    std::string method;
    std::string path;
    std::size_t bytes = 0;
  };

  void record(const httplib::Request& request);
  // Counts the bytes of an answer's body.
  void noteAnswer(const httplib::Response& response);
  // {"received","answered"}: the body bytes of the requests and answers
  // since the log was last cleared.
  nlohmann::json bodyBytes() const;
  nlohmann::json log() const;
  void arm(Fault fault);
  // The armed failure that answers this request, counted down; nullopt when none.
  std::optional<Fault> takeFault(const httplib::Request& request);
  void arm(Hold hold);
  // The hold armed for this request, used up; nullopt when none.
  std::optional<Hold> takeHold(const httplib::Request& request);
  // Waits out `hold`: its duration, or less when a release comes first.
  void waitOut(const Hold& hold);
  // Ends every hold being waited out now.
  void releaseHolds();
  void arm(Cut cut);
  std::optional<Cut> takeCut(const httplib::Request& request);
  void clearLog();
  void reset();

 private:
  mutable std::mutex mutex_;
  std::vector<nlohmann::json> log_;  // guarded by mutex_
  std::vector<Fault> faults_;        // guarded by mutex_
  std::vector<Hold> holds_;          // guarded by mutex_
  std::vector<Cut> cuts_;            // guarded by mutex_
  std::uint64_t releases_ = 0;       // guarded by mutex_
  std::uint64_t received_ = 0;       // guarded by mutex_
  std::uint64_t answered_ = 0;       // guarded by mutex_
  std::condition_variable released_;
};

// The /_dev/ routes: GET /_dev/mailbox (optional ?email=), POST /_dev/confirm
// {"email"}, POST /_dev/missing-table {"table","missing"}, POST /_dev/fail
// {"method","path","status","count","body"}, GET and DELETE /_dev/requests,
// GET /_dev/bytes (the body bytes since the log was last cleared),
// POST /_dev/hold {"method","path","milliseconds","query"} ("query"
// optional), POST /_dev/release (every hold in progress ends), POST /_dev/cut
// {"method","path","bytes"}, POST /_dev/attempt-clock {"advance_seconds"}
// (the clock of the attempt limits stops and moves on), POST /_dev/reset (every row,
// failure, hold, cut, log entry and failed guess gone).
// Sends the first bytes of `response`'s body as a cut arms it.
void cutShort(httplib::Response& response, std::size_t bytes);

void addDevHookRoutes(httplib::Server& server, DevContext& context, DevHooks& hooks);

}  // namespace vandrelle::devbackend
