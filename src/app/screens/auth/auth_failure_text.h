#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace vandrelle {

// What a cloud screen says about a failed backend call: the server's own
// message for an authentication error, `fallback` for anything else (no
// answer, a local failure). A rate limit (429) always reads "Too many
// attempts. Please wait a few minutes and try again.", here and below.
std::string authFailureText(std::exception_ptr error, std::string_view fallback);

// The error as a snack bar reports it after "Error: ": the server's message
// for an authentication error, else the error's own text.
std::string errorDescription(std::exception_ptr error);

// What the account-link dialog says about a failure: the error's text form
// without its first "Exception: " and its first "AuthError(message: ", cut
// before its first ",". A refusal thus shows the server's message up to its
// first comma, a plain failure its own text.
std::string linkFailureText(std::exception_ptr error);

}  // namespace vandrelle
