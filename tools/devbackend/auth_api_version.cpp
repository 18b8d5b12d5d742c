/*
 * Adds the version header to /auth/v1 answers, and rewrites refusals into the older form for
 * authentication requests that name no version.
 */
#include "tools/devbackend/auth_api_version.h"

namespace vandrelle::devbackend {
namespace {

bool isAuthRequest(const httplib::Request& request) { return request.path.starts_with("/auth/v1"); }

}  // namespace

void markApiVersion(const httplib::Request& request, httplib::Response& response) {
  if (isAuthRequest(request)) response.set_header(kApiVersionHeader, kApiVersion);
}

nlohmann::json refusalInRequestedVersion(const httplib::Request& request, int status, const nlohmann::json& body) {
  if (!isAuthRequest(request) || request.has_header(kApiVersionHeader)) return body;
  const auto code = body.find("code");
  if (!body.is_object() || code == body.end() || !code->is_string()) return body;
  // For example, status 422 with code weak_password becomes code 422 with error_code
  // weak_password.
  return {{"code", status}, {"error_code", *code}, {"msg", body.value("message", "")}};
}

}  // namespace vandrelle::devbackend
