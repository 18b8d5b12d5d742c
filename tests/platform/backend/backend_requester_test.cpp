/*
 * Checks that BackendRequester turns a server's error text into an AuthError whose message is one
 * short line. Only the first line of the text is kept, and a line longer than 200 characters is
 * cut to 200.
 */
#include "platform/backend/backend_requester.h"

#include <gtest/gtest.h>

#include "platform/backend/auth_error.h"
#include "tests/support/local_http_server.h"

namespace vandrelle {
namespace {

using testkit::CannedResponse;
using testkit::LocalHttpServer;

TEST(BackendRequester, AServersErrorTextReachesAnErrorAsOneShortLine) {
  LocalHttpServer server;
  const std::string longLine(300, 'x');
  const struct {
    const char* label;
    std::string message;
    std::string shown;
  } cases[] = {
      {"a stack trace", "Invalid login credentials\n  at handler (auth.go:12)\n", "Invalid login credentials"},
      {"a long line", longLine, longLine.substr(0, 200)},
  };
  // One requester serves both cases; server.answer replaces the canned reply before each request.
  const BackendRequester requester(BackendOptions{.url = server.baseUrl(), .anonKey = "key", .preferences = {}});
  for (const auto& c : cases) {
    server.answer("POST", "/auth/v1/token",
                  CannedResponse{.status = 400, .body = nlohmann::json{{"code", "x"}, {"msg", c.message}}.dump()});
    try {
      requester.auth("POST", "/auth/v1/token", nlohmann::json::object(), std::nullopt);
      // Reached only if auth returns normally instead of throwing.
      ADD_FAILURE() << c.label << ": no error";
    } catch (const AuthError& error) {
      EXPECT_EQ(c.shown, error.message()) << c.label;
    }
  }
}

}  // namespace
}  // namespace vandrelle
