/*
 * Checks that cloudFailureSentence turns each kind of failure into one fixed sentence a user can
 * read. The kinds are a transport error, REST, auth and function errors told apart by status and
 * code, a refused cloud copy, and plain runtime errors. Each case stores its exception in an
 * exception_ptr whose message carries the local address, a user id and server text. The loop
 * checks the exact sentence and also checks that none of those details reaches it.
 */
#include "app/services/cloud/cloud_failure_text.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/services/cloud/sync_refused_copy.h"
#include "platform/backend/auth_error.h"
#include "platform/backend/function_error.h"
#include "platform/backend/rest_error.h"
#include "platform/http/http_client.h"

namespace vandrelle {
namespace {

// The one id sits in both the request address and the server text, so a sentence that leaked
// either one fails the detail check below.
constexpr char kUserId[] = "5f0c7a1e-0d1b-4d2a-9e43-0c4b9f1a2b3c";

// One row of the table: a label printed on failure, the stored exception, and the exact sentence
// expected for it.
struct FailureCase {
  const char* label;
  std::exception_ptr error;
  const char* sentence;
};

// Every failure names the address, the user or the server's words in its
// own text; the sentence never does.
TEST(CloudFailureText, EachKindOfFailureIsOneSentenceWithoutItsDetail) {
  // Built like a real request line, with host, port, table and the user id in the filter, so each
  // part can be searched for in the sentence.
  const std::string address = std::string("http://127.0.0.1:54321/rest/v1/user_sync_state?user_id=eq.") + kUserId;
  const std::string serverText = std::string("row of user ") + kUserId + " on db-7";
  const std::vector<FailureCase> cases = {
      {"no answer", std::make_exception_ptr(HttpError("GET " + address + " failed: Couldn't connect to server")),
       "The cloud could not be reached. Check your connection and try again."},
      {"a session ended elsewhere", std::make_exception_ptr(RestError(401, "PGRST301", serverText)),
       "Your cloud session has ended. Sign in again to keep syncing."},
      {"a refused sign-out", std::make_exception_ptr(AuthError(serverText, 401, "bad_jwt")),
       "Your cloud session has ended. Sign in again to keep syncing."},
      {"permission denied", std::make_exception_ptr(RestError(403, "42501", serverText)),
       "The cloud refused access to this account's data. Sign in again to keep syncing."},
      {"a rate limit", std::make_exception_ptr(AuthError(serverText, 429, "over_request_rate_limit")),
       "Too many attempts. Please wait a few minutes and try again."},
      {"a failing function", std::make_exception_ptr(FunctionError("delete-account", 500, serverText)),
       "The cloud service is having trouble. Please try again later."},
      {"a gateway down", std::make_exception_ptr(RestError(503, "", serverText)),
       "The cloud service is having trouble. Please try again later."},
      {"another refusal", std::make_exception_ptr(RestError(400, "PGRST204", serverText)),
       "The cloud refused the request. Please try again later."},
      {"a success that was not what was asked", std::make_exception_ptr(RestError(200, "", serverText)),
       "The cloud's answer could not be used. Please try again later."},
      {"a cloud copy the import refused", std::make_exception_ptr(refusedCloudCopy(serverText)),
       "The cloud's answer could not be used. Please try again later."},
      {"no backend in this build", std::make_exception_ptr(std::runtime_error("The app is not connected to its backend")),
       "The app is not connected to its backend"},
      {"a local failure", std::make_exception_ptr(std::runtime_error(serverText)),
       "Something went wrong on this device. Please try again."},
  };
  // Only the "no backend" case shows its error's own text; the other runtime_error gets the
  // generic device sentence. The detail check still holds there, because that text holds none of
  // the details.
  for (const auto& c : cases) {
    const auto shown = cloudFailureSentence(c.error);
    EXPECT_EQ(c.sentence, shown) << c.label;
    // "PGRST" catches any server error code, and "RestError" catches a type name printed into the
    // text.
    for (const char* detail : {"127.0.0.1", kUserId, "db-7", "PGRST", "RestError"})
      EXPECT_EQ(std::string::npos, shown.find(detail)) << c.label << ": " << detail;
  }
}

}  // namespace
}  // namespace vandrelle
