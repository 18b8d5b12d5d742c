/*
 * Turns a failed backend call's exception_ptr into user text by rethrowing it and catching
 * AuthError first. Each of the three functions goes through shownMessage, so a rate limit reads
 * the same everywhere. They differ in what any other error becomes: the fallback, the error's own
 * text, or a trimmed text form.
 */
#include "app/screens/auth/auth_failure_text.h"

#include <stdexcept>

#include "platform/async/error_message.h"
#include "platform/backend/auth_error.h"

namespace vandrelle {
namespace {

// How an authentication error's text form begins, before its message.
constexpr std::string_view kAuthErrorPrefix = "AuthError(message: ";

// A rate limit reads the same whatever words the server chose for it.
constexpr char kTooManyAttempts[] = "Too many attempts. Please wait a few minutes and try again.";

std::string shownMessage(const AuthError& refused) {
  // Either signal alone is enough: a 429 with any code, or that code with any status.
  if (refused.status() == 429 || refused.code() == "over_request_rate_limit") return kTooManyAttempts;
  return refused.message();
}

void removeFirst(std::string& text, std::string_view part) {
  if (const auto at = text.find(part); at != std::string::npos) text.erase(at, part.size());
}

}  // namespace

std::string authFailureText(std::exception_ptr error, std::string_view fallback) {
  try {
    std::rethrow_exception(error);
  } catch (const AuthError& refused) {
    return shownMessage(refused);
  } catch (...) {
    return std::string(fallback);
  }
}

std::string errorDescription(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const AuthError& refused) {
    return shownMessage(refused);
  } catch (...) {
    return errorMessage(error);
  }
}

std::string linkFailureText(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const AuthError& refused) {
    // Any other refusal falls through here, so its text comes from the trimmed text form, not from
    // message().
    if (shownMessage(refused) == kTooManyAttempts) return kTooManyAttempts;
  } catch (...) {
  }
  std::string text = errorMessage(error);
  removeFirst(text, "Exception: ");
  removeFirst(text, kAuthErrorPrefix);
  // With no comma, find gives npos and substr keeps the whole remaining text.
  return text.substr(0, text.find(','));
}

}  // namespace vandrelle
