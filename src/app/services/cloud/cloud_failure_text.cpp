/*
 * Turns a captured exception into one user-facing sentence by trying classifiers in a fixed order.
 * The order is the build's own not-connected message, then a transport failure with no answer,
 * then a status the backend answered, and finally anything else as a failure on the device. Each
 * classifier rethrows the same exception_ptr and matches it by type, so the order of checks in
 * cloudFailureSentence decides which sentence wins.
 */
#include "app/services/cloud/cloud_failure_text.h"

#include <optional>
#include <stdexcept>
#include <string_view>

#include "app/services/cloud/auth_service.h"
#include "app/services/cloud/sync_refused_copy.h"

#include "platform/backend/auth_error.h"
#include "platform/backend/function_error.h"
#include "platform/backend/rest_error.h"
#include "platform/http/http_client.h"

namespace vandrelle {
namespace {

constexpr char kUnreachable[] = "The cloud could not be reached. Check your connection and try again.";
constexpr char kSessionEnded[] = "Your cloud session has ended. Sign in again to keep syncing.";
constexpr char kAccessRefused[] = "The cloud refused access to this account's data. Sign in again to keep syncing.";
constexpr char kTooManyRequests[] = "Too many attempts. Please wait a few minutes and try again.";
constexpr char kServiceTrouble[] = "The cloud service is having trouble. Please try again later.";
constexpr char kRefused[] = "The cloud refused the request. Please try again later.";
constexpr char kUnusableAnswer[] = "The cloud's answer could not be used. Please try again later.";
constexpr char kLocalFailure[] = "Something went wrong on this device. Please try again.";

// The status of a refusal the backend answered, when the error is one.
std::optional<int> answeredStatus(std::exception_ptr error) {
  try {
    // Rethrowing is how the stored exception's dynamic type is matched; the pointer itself is
    // unchanged, so the next classifier can rethrow it again.
    std::rethrow_exception(error);
  } catch (const AuthError& refused) {
    return refused.status();
  } catch (const RestError& refused) {
    return refused.status();
  } catch (const FunctionError& refused) {
    return refused.status();
  } catch (const RefusedCloudCopy&) {
    // The 200 falls through every check in sentenceForStatus and lands on kUnusableAnswer.
    return 200;  // answered, but not with a copy this device can take
  } catch (...) {
    return std::nullopt;
  }
}

// A build without a backend says so itself; the text is already a sentence.
bool isNotConnected(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::runtime_error& failure) {
    // Only an exact text match counts; any other runtime_error returns false here and is left to
    // the later checks.
    return std::string_view(failure.what()) == AuthService::kNotConnected;
  } catch (...) {
    return false;
  }
}

bool gotNoAnswer(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const HttpError&) {
    return true;
  } catch (...) {
    return false;
  }
}

const char* sentenceForStatus(int status) {
  if (status == 401) return kSessionEnded;
  if (status == 403) return kAccessRefused;
  if (status == 429) return kTooManyRequests;
  // Checked after the specific codes so 401, 403 and 429 keep their own sentences; e.g. 503 gives
  // kServiceTrouble, 404 gives kRefused, 302 gives kUnusableAnswer.
  if (status >= 500) return kServiceTrouble;
  if (status >= 400) return kRefused;
  return kUnusableAnswer;  // a success that was not what was asked
}

}  // namespace

std::string cloudFailureSentence(std::exception_ptr error) {
  // First, so the not-connected sentence wins over any status the same error might carry; likewise
  // a missing answer is checked before an answered status.
  if (isNotConnected(error)) return AuthService::kNotConnected;
  if (gotNoAnswer(error)) return kUnreachable;
  if (const auto status = answeredStatus(error)) return sentenceForStatus(*status);
  return kLocalFailure;
}

}  // namespace vandrelle
