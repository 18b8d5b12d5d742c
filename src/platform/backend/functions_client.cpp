/*
 * Runs a POST to a backend function on the background executor, signed with the current session's
 * token when there is one. A status outside 200-299 becomes a FunctionError.
 */
#include "platform/backend/functions_client.h"

#include "platform/async/executor.h"
#include "platform/backend/function_error.h"
#include "platform/http/http_client.h"
#include "platform/backend/nesting_bounded_json.h"

namespace vandrelle {

Task<nlohmann::json> FunctionsClient::invoke(const std::string& name, const nlohmann::json& body) {
  // The lambda copies the auth handle, the name and the body, so the task keeps them alive after
  // invoke returns; the session is read when the task runs.
  return runInBackground([auth = auth_, name, body]() -> nlohmann::json {
    const auto session = auth->currentSession();
    const auto response = auth->requester().send(
        "POST", "/functions/v1/" + percentEncode(name), body,
        session ? std::optional<std::string>(session->accessToken) : std::nullopt);
    if (response.status < 200 || response.status > 299)
      throw FunctionError(name, static_cast<int>(response.status), backendErrorMessage(response));
    if (response.body.empty()) return nullptr;
    return parseNestingBoundedJsonOrDiscarded<nlohmann::json>(response.body);
  });
}

}  // namespace vandrelle
