#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>

#include "tools/devbackend/attempt_limits.h"
#include "tools/devbackend/dev_backend_options.h"
#include "tools/devbackend/dev_store.h"

namespace vandrelle::devbackend {

// What every route works with: the options of this run, the store and the
// counts of failed guesses.
struct DevContext {
  const DevBackendOptions& options;
  DevStore& store;
  AttemptLimits& attempts;
};

// The signed-in user behind a request's bearer token.
struct Caller {
  std::string userId;
  std::string sessionId;
  std::string aal;
};

using RouteWork = std::function<void(const httplib::Request&, httplib::Response&)>;

// Wraps a route so that an ApiFailure becomes its answer and any other
// exception a 500 with its message, each in the API version the request
// asked for.
httplib::Server::Handler guarded(RouteWork work);

void answerJson(httplib::Response& response, int status, const nlohmann::json& body);
// Answers with JSON text written already.
void answerJsonText(httplib::Response& response, int status, std::string text);

// The request's JSON object body; an empty body is an empty object; anything
// else that is not an object is a 400.
nlohmann::json jsonBody(const httplib::Request& request);
// A text member of `body`, or nullopt when absent or not text.
std::optional<std::string> textMember(const nlohmann::json& body, const std::string& name);

// The bearer token of the Authorization header, or nullopt.
std::optional<std::string> bearerToken(const httplib::Request& request);

// The caller of a request that needs a signed-in user: a valid, unexpired
// access token of this server whose session still exists; else 401 or 403.
Caller requireCaller(DevContext& context, const httplib::Request& request);

}  // namespace vandrelle::devbackend
