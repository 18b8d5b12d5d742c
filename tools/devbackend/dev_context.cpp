#include "tools/devbackend/dev_context.h"

#include "platform/backend/json_writer.h"
#include "platform/backend/nesting_bounded_json.h"
#include "tools/devbackend/api_failure.h"
#include "tools/devbackend/auth_api_version.h"
#include "tools/devbackend/dev_time.h"
#include "tools/devbackend/jwt.h"

namespace vandrelle::devbackend {

namespace {

// A refusal quotes what the request sent, which need not be UTF-8; its
// bytes that are not become U+FFFD so that the refusal itself goes out.
void answerRefusal(httplib::Response& response, int status, const nlohmann::json& body) {
  answerJsonText(response, status, body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace

httplib::Server::Handler guarded(RouteWork work) {
  return [work = std::move(work)](const httplib::Request& request, httplib::Response& response) {
    try {
      work(request, response);
    } catch (const ApiFailure& failure) {
      answerRefusal(response, failure.status(), refusalInRequestedVersion(request, failure.status(), failure.body()));
    } catch (const std::exception& error) {
      const nlohmann::json body = {{"code", "unexpected_failure"}, {"message", error.what()}};
      answerRefusal(response, 500, refusalInRequestedVersion(request, 500, body));
    }
  };
}

void answerJson(httplib::Response& response, int status, const nlohmann::json& body) {
  answerJsonText(response, status, writeJsonText(body));
}

void answerJsonText(httplib::Response& response, int status, std::string text) {
  response.status = status;
  // Moved, not copied: a sync row's answer is tens of megabytes.
  response.body = std::move(text);
  // With the charset, as the hosted REST API answers; cpp-httplib then also
  // leaves the body uncompressed, which on the loopback would only cost time
  // (gzip of a sync row takes far longer than sending it).
  response.set_header("Content-Type", "application/json; charset=utf-8");
}

nlohmann::json jsonBody(const httplib::Request& request) {
  if (request.body.empty()) return nlohmann::json::object();
  auto body = parseNestingBoundedJsonOrDiscarded<nlohmann::json>(request.body);
  if (!body.is_object()) throw ApiFailure::auth(400, "bad_json", "Could not parse request body as JSON");
  return body;
}

std::optional<std::string> textMember(const nlohmann::json& body, const std::string& name) {
  const auto found = body.find(name);
  if (found == body.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

std::optional<std::string> bearerToken(const httplib::Request& request) {
  const auto header = request.get_header_value("Authorization");
  constexpr std::string_view kPrefix = "Bearer ";
  if (!header.starts_with(kPrefix)) return std::nullopt;
  return header.substr(kPrefix.size());
}

Caller requireCaller(DevContext& context, const httplib::Request& request) {
  const auto token = bearerToken(request);
  if (!token || *token == context.options.anonKey)
    throw ApiFailure::auth(401, "no_authorization", "This endpoint requires a Bearer token");
  const auto claims = verifiedJwtClaims(*token, context.options.jwtSecret, nowUnix());
  if (!claims) throw ApiFailure::auth(401, "bad_jwt", "invalid JWT: unable to parse or verify signature, token is expired or invalid");
  const auto sessionId = claims->value("session_id", "");
  const auto session = context.store.transaction(
      [&] { return context.store.queryOne("SELECT user_id, aal FROM sessions WHERE id = ?", {sessionId}); });
  if (session.is_null() || session["user_id"] != claims->value("sub", ""))
    throw ApiFailure::auth(403, "session_not_found", "Session from session_id claim in JWT does not exist");
  return Caller{.userId = session["user_id"], .sessionId = sessionId, .aal = session["aal"]};
}

}  // namespace vandrelle::devbackend
