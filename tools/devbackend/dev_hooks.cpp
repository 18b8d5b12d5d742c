/*
 * Keeps the test-control state of the local server and the /_dev/ routes that set it. Faults,
 * holds and cuts are armed into lists and later taken by method and path, first match winning: a
 * fault counts down and goes at zero, while a hold or cut is used once. Every member locks the one
 * mutex, and waitOut waits on the condition variable against a release counter that releaseHolds
 * bumps. The log and byte counters grow through record and noteAnswer until clearLog or reset.
 */
#include "tools/devbackend/dev_hooks.h"

#include <algorithm>

#include "tools/devbackend/api_failure.h"
#include "tools/devbackend/dev_store.h"
#include "tools/devbackend/dev_time.h"

namespace vandrelle::devbackend {
namespace {

// Everything after the first "?" in the raw target, undecoded; "" when there is none.
std::string queryOf(const httplib::Request& request) {
  const auto mark = request.target.find('?');
  return mark == std::string::npos ? "" : request.target.substr(mark + 1);
}

// Absent "status", "count" and "body" default to 500, 1 and a message object; a "method" or "path"
// that is absent or not text is a 400.
DevHooks::Fault faultOf(const nlohmann::json& body) {
  const auto method = textMember(body, "method");
  const auto path = textMember(body, "path");
  if (!method || !path) throw ApiFailure(400, {{"message", "A failure needs \"method\" and \"path\""}});
  return DevHooks::Fault{.method = *method,
                         .path = *path,
                         .status = body.value("status", 500),
                         .remaining = body.value("count", 1),
                         .body = body.value("body", nlohmann::json{{"message", "Injected failure"}})};
}

std::pair<std::string, std::string> targetOf(const nlohmann::json& body) {
  const auto method = textMember(body, "method");
  const auto path = textMember(body, "path");
  if (!method || !path) throw ApiFailure(400, {{"message", "A hook needs \"method\" and \"path\""}});
  return {*method, *path};
}

// An exact match on the method and on the path without its query.
bool targets(const DevHooks::Cut& cut, const httplib::Request& request) {
  return cut.method == request.method && cut.path == request.path;
}

// The query is a substring test, so an empty hold query matches every query, including none.
bool targets(const DevHooks::Hold& hold, const httplib::Request& request) {
  return hold.method == request.method && hold.path == request.path &&
         queryOf(request).find(hold.query) != std::string::npos;
}

// Takes the first armed entry for the request out of `armed`.
template <class T>
std::optional<T> takeFirst(std::vector<T>& armed, const httplib::Request& request) {
  for (auto it = armed.begin(); it != armed.end(); ++it) {
    if (!targets(*it, request)) continue;
    // Only the first matching entry goes, so two armed for one target serve two requests in the
    // order they were armed.
    T found = std::move(*it);
    armed.erase(it);
    return found;
  }
  return std::nullopt;
}

}  // namespace

void DevHooks::arm(Hold hold) {
  std::lock_guard lock(mutex_);
  holds_.push_back(std::move(hold));
}

std::optional<DevHooks::Hold> DevHooks::takeHold(const httplib::Request& request) {
  std::lock_guard lock(mutex_);
  return takeFirst(holds_, request);
}

void DevHooks::waitOut(const Hold& hold) {
  std::unique_lock lock(mutex_);
  // A counter snapshot, not a flag, means only a release after this wait began ends it, and the
  // predicate absorbs spurious wakeups. wait_for unlocks the mutex while waiting, so other hooks
  // keep working, and a zero duration returns at once.
  const auto seen = releases_;
  released_.wait_for(lock, hold.duration, [&] { return releases_ != seen; });
}

void DevHooks::releaseHolds() {
  {
    std::lock_guard lock(mutex_);
    // The counter changes under the lock and the notify follows it, so a woken waiter sees the new
    // value.
    ++releases_;
  }
  released_.notify_all();
}

void DevHooks::arm(Cut cut) {
  std::lock_guard lock(mutex_);
  cuts_.push_back(std::move(cut));
}

std::optional<DevHooks::Cut> DevHooks::takeCut(const httplib::Request& request) {
  std::lock_guard lock(mutex_);
  return takeFirst(cuts_, request);
}

void cutShort(httplib::Response& response, std::size_t bytes) {
  // The body moves into a shared string held by the provider, because httplib calls the provider
  // while writing the answer, after this call has returned.
  auto body = std::make_shared<std::string>(std::move(response.body));
  response.body.clear();
  const auto contentType = response.get_header_value("Content-Type");
  // The declared length is the whole body, so the client expects more than it will get.
  response.set_content_provider(body->size(), contentType,
                                [body, bytes](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                  if (offset >= bytes) return false;  // closes the connection mid-answer
                                  // Writes no further than `bytes`: with a 100-byte body and a cut
                                  // of 40, the first call writes 40 and the next, at offset 40,
                                  // stops; a cut of 0 sends nothing.
                                  sink.write(body->data() + offset, std::min(length, bytes - offset));
                                  return true;
                                });
}

namespace {

// Routing has not read the body yet: its declared length.
std::uint64_t bodyBytesOf(const httplib::Request& request) {
  const auto length = request.get_header_value("Content-Length");
  // Without a Content-Length header, the body as read so far counts.
  return length.empty() ? request.body.size() : std::stoull(length);
}

}  // namespace

void DevHooks::record(const httplib::Request& request) {
  std::lock_guard lock(mutex_);
  // One entry per request, added in arrival order; log() returns them as one JSON array.
  log_.push_back({{"method", request.method},
                  {"path", request.path},
                  {"query", queryOf(request)},
                  {"bytes", bodyBytesOf(request)}});
  received_ += bodyBytesOf(request);
}

void DevHooks::noteAnswer(const httplib::Response& response) {
  std::lock_guard lock(mutex_);
  // Counts the body as it stands, so after cutShort has moved the body out, this adds 0.
  answered_ += response.body.size();
}

nlohmann::json DevHooks::bodyBytes() const {
  std::lock_guard lock(mutex_);
  return {{"received", received_}, {"answered", answered_}};
}

nlohmann::json DevHooks::log() const {
  std::lock_guard lock(mutex_);
  return nlohmann::json(log_);
}

void DevHooks::arm(Fault fault) {
  std::lock_guard lock(mutex_);
  faults_.push_back(std::move(fault));
}

std::optional<DevHooks::Fault> DevHooks::takeFault(const httplib::Request& request) {
  std::lock_guard lock(mutex_);
  for (auto it = faults_.begin(); it != faults_.end(); ++it) {
    if (it->method != request.method || it->path != request.path) continue;
    // The copy is taken before the count drops, so the caller sees the count as it was: with a
    // count of 2, the first match returns 2 and stays armed at 1, and the second returns 1 and is
    // erased. A count of 0 or less acts as 1.
    auto fault = *it;
    if (--it->remaining <= 0) faults_.erase(it);
    return fault;
  }
  return std::nullopt;
}

void DevHooks::clearLog() {
  std::lock_guard lock(mutex_);
  log_.clear();
  // Armed faults, holds and cuts stay; only reset drops them.
  received_ = answered_ = 0;
}

void DevHooks::reset() {
  std::lock_guard lock(mutex_);
  log_.clear();
  // releases_ is left alone, so holds already being waited out go on until their duration ends or
  // a release comes.
  received_ = answered_ = 0;
  faults_.clear();
  holds_.clear();
  cuts_.clear();
}

void addDevHookRoutes(httplib::Server& server, DevContext& context, DevHooks& hooks) {
  server.Get("/_dev/mailbox", guarded([&](const httplib::Request& request, httplib::Response& response) {
    // An absent parameter is "", which the query's "? = ''" turns into every row.
    const auto email = request.get_param_value("email");
    answerJson(response, 200, context.store.transaction([&] {
      return nlohmann::json(context.store.query(
          "SELECT email, kind, link, code, sent_at FROM mailbox WHERE ? = '' OR email = ? ORDER BY id",
          {email, email}));
    }));
  }));
  server.Post("/_dev/confirm", guarded([&](const httplib::Request& request, httplib::Response& response) {
    // A missing email becomes "" and is looked up as such.
    const auto email = textMember(jsonBody(request), "email").value_or("");
    const int changed = context.store.transaction([&] {
      return context.store.execute("UPDATE users SET email_confirmed_at = ? WHERE email = ?", {nowIso(), email});
    });
    // execute gives the rows the UPDATE changed, so 0 means no user has that address.
    if (changed == 0) throw ApiFailure(404, {{"message", "No user has the address " + email}});
    answerJson(response, 200, {{"email", email}});
  }));
  server.Post("/_dev/missing-table", guarded([&](const httplib::Request& request, httplib::Response& response) {
    const auto body = jsonBody(request);
    const auto table = textMember(body, "table").value_or("");
    context.store.transaction([&] {
      // "missing" defaults to true; INSERT OR IGNORE keeps a table marked twice as one row, and
      // unmarking an unmarked table changes nothing.
      if (body.value("missing", true)) context.store.execute("INSERT OR IGNORE INTO missing_tables VALUES (?)", {table});
      else context.store.execute("DELETE FROM missing_tables WHERE name = ?", {table});
    });
    answerJson(response, 200, {{"table", table}});
  }));
  server.Post("/_dev/fail", guarded([&](const httplib::Request& request, httplib::Response& response) {
    hooks.arm(faultOf(jsonBody(request)));
    answerJson(response, 200, nlohmann::json::object());
  }));
  server.Post("/_dev/hold", guarded([&](const httplib::Request& request, httplib::Response& response) {
    const auto body = jsonBody(request);
    auto [method, path] = targetOf(body);
    hooks.arm(DevHooks::Hold{.method = std::move(method),
                             .path = std::move(path),
                             .duration = std::chrono::milliseconds(body.value("milliseconds", 0)),
                             .query = body.value("query", "")});
    answerJson(response, 200, nlohmann::json::object());
  }));
  server.Post("/_dev/release", guarded([&](const httplib::Request&, httplib::Response& response) {
    hooks.releaseHolds();
    answerJson(response, 200, nlohmann::json::object());
  }));
  server.Post("/_dev/cut", guarded([&](const httplib::Request& request, httplib::Response& response) {
    const auto body = jsonBody(request);
    auto [method, path] = targetOf(body);
    hooks.arm(DevHooks::Cut{
        .method = std::move(method), .path = std::move(path), .bytes = body.value("bytes", std::size_t{0})});
    answerJson(response, 200, nlohmann::json::object());
  }));
  server.Get("/_dev/requests", guarded([&](const httplib::Request&, httplib::Response& response) {
    answerJson(response, 200, hooks.log());
  }));
  server.Get("/_dev/bytes", guarded([&](const httplib::Request&, httplib::Response& response) {
    answerJson(response, 200, hooks.bodyBytes());
  }));
  server.Delete("/_dev/requests", guarded([&](const httplib::Request&, httplib::Response& response) {
    hooks.clearLog();
    answerJson(response, 200, nlohmann::json::object());
  }));
  server.Post("/_dev/attempt-clock", guarded([&](const httplib::Request& request, httplib::Response& response) {
    // An absent advance_seconds moves the attempt clock by 0.
    context.attempts.advanceClock(jsonBody(request).value("advance_seconds", std::int64_t{0}));
    answerJson(response, 200, nlohmann::json::object());
  }));
  server.Post("/_dev/reset", guarded([&](const httplib::Request&, httplib::Response& response) {
    // Hooks and attempt counts clear first; the rows are then emptied in one transaction.
    hooks.reset();
    context.attempts.clear();
    context.store.transaction([&] { context.store.clearAll(); });
    answerJson(response, 200, nlohmann::json::object());
  }));
}

}  // namespace vandrelle::devbackend
