/*
 * Builds and sends the backend's HTTP requests and turns authentication answers into JSON or
 * AuthError. prepare() sets the URL, the two credential headers, the auth version header and the
 * JSON body. send() passes that request to HttpClient, and auth() adds status and JSON checks on
 * top. backendErrorMessage() pulls the server's own error text out of a failing answer for both
 * this class and other callers.
 */
#include "platform/backend/backend_requester.h"

#include "platform/backend/auth_error.h"
#include "platform/backend/nesting_bounded_json.h"
#include "platform/backend/server_text.h"

namespace vandrelle {

HttpRequest BackendRequester::prepare(const std::string& method, const std::string& pathAndQuery,
                                      const nlohmann::json& body,
                                      const std::optional<std::string>& accessToken) const {
  HttpRequest request{.method = method,
                      .url = options_.url + pathAndQuery,
                      .connectTimeout = kConnectTimeout,
                      .totalTimeout = kTotalTimeout,
                      .followRedirects = false};
  request.headers = {{"apikey", options_.anonKey},
                     {"Authorization", "Bearer " + accessToken.value_or(options_.anonKey)}};
  if (pathAndQuery.starts_with("/auth/")) request.headers.emplace_back("X-Supabase-Api-Version", "2024-01-01");
  // A null body means no body and no Content-Type header, as for a GET.
  if (!body.is_null()) {
    request.headers.emplace_back("Content-Type", "application/json");
    request.body = body.dump();
  }
  return request;
}

HttpResponse BackendRequester::send(const std::string& method, const std::string& pathAndQuery,
                                    const nlohmann::json& body, const std::optional<std::string>& accessToken) const {
  return HttpClient::send(prepare(method, pathAndQuery, body, accessToken));
}

nlohmann::json BackendRequester::auth(const std::string& method, const std::string& pathAndQuery,
                                      const nlohmann::json& body,
                                      const std::optional<std::string>& accessToken) const {
  const auto response = send(method, pathAndQuery, body, accessToken);
  if (response.status < 200 || response.status > 299) {
    const auto parsed = parseNestingBoundedJsonOrDiscarded<nlohmann::json>(response.body);
    // The error code is the "code" member when it is a string, else "error_code", else empty; a
    // body that is not an object gives an empty code.
    const std::string code = parsed.is_object() && parsed.contains("code") && parsed["code"].is_string()
                                 ? parsed["code"].get<std::string>()
                                 : parsed.is_object() ? parsed.value("error_code", "") : "";
    throw AuthError(backendErrorMessage(response), static_cast<int>(response.status), code);
  }
  // A 2xx answer with an empty body, such as 204, yields null rather than a parse failure.
  if (response.body.empty()) return nullptr;
  auto parsed = parseNestingBoundedJsonOrDiscarded<nlohmann::json>(response.body);
  if (parsed.is_discarded())
    throw AuthError("The backend's answer is not JSON", static_cast<int>(response.status), "");
  return parsed;
}

std::string backendErrorMessage(const HttpResponse& response) {
  const auto parsed = parseNestingBoundedJsonOrDiscarded<nlohmann::json>(response.body);
  // Members are tried in this order and the first string wins; a member that is not a string is
  // skipped.
  if (parsed.is_object())
    for (const char* name : {"msg", "message", "error_description", "error"})
      if (const auto found = parsed.find(name); found != parsed.end() && found->is_string())
        return oneLineOfServerText(found->get<std::string>());
  return "The backend answered with status " + std::to_string(response.status);
}

}  // namespace vandrelle
