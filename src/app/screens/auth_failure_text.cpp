/*
 * Both functions rethrow the stored exception to sort it by type. An AuthError yields its message.
 * Otherwise authFailureText returns the caller's fallback, while errorDescription uses what() or,
 * for a non-standard exception, "unknown error".
 */
#include "app/screens/auth_failure_text.h"

#include <stdexcept>

#include "platform/backend/auth_error.h"

namespace vandrelle {

std::string authFailureText(std::exception_ptr error, std::string_view fallback) {
  try {
    std::rethrow_exception(error);
  } catch (const AuthError& refused) {
    return refused.message();
  } catch (...) {
    return std::string(fallback);
  }
}

std::string errorDescription(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const AuthError& refused) {
    return refused.message();
  } catch (const std::exception& failure) {
    return failure.what();
  } catch (...) {
    return "unknown error";
  }
}

}  // namespace vandrelle
