/*
 * Keeps a mutex-guarded list of armed failures and arms one for each POST /_dev/fail-later. take
 * is asked about each request and hands back a failure once that failure's passes run out.
 */
#include "tools/devbackend/late_fault_hook.h"

#include "tools/devbackend/api_failure.h"
#include "tools/devbackend/dev_context.h"

namespace vandrelle::devbackend {

void LateFaults::arm(Fault fault) {
  std::lock_guard lock(mutex_);
  faults_.push_back(std::move(fault));
}

std::optional<LateFaults::Fault> LateFaults::take(const httplib::Request& request) {
  std::lock_guard lock(mutex_);
  for (auto it = faults_.begin(); it != faults_.end(); ++it) {
    // Only the first armed entry for a method and path is looked at; later entries for the same
    // pair wait until it is used up.
    if (it->method != request.method || it->path != request.path) continue;
    // Each matching request counts passes down: with passes 2, the first two requests see 2 and 1
    // and go through, and the third sees 0 and takes the failure.
    if (it->passes-- > 0) return std::nullopt;
    auto fault = std::move(*it);
    faults_.erase(it);
    return fault;
  }
  return std::nullopt;
}

void LateFaults::clear() {
  std::lock_guard lock(mutex_);
  faults_.clear();
}

void addLateFaultRoute(httplib::Server& server, LateFaults& faults) {
  server.Post("/_dev/fail-later", guarded([&faults](const httplib::Request& request, httplib::Response& response) {
    const auto body = jsonBody(request);
    const auto method = textMember(body, "method");
    const auto path = textMember(body, "path");
    if (!method || !path) throw ApiFailure(400, {{"message", "A failure needs \"method\" and \"path\""}});
    faults.arm(LateFaults::Fault{.method = *method,
                                 .path = *path,
                                 .passes = body.value("passes", 0),
                                 .status = body.value("status", 500),
                                 .body = body.value("body", nlohmann::json{{"message", "Injected failure"}})});
    answerJson(response, 200, nlohmann::json::object());
  }));
}

}  // namespace vandrelle::devbackend
