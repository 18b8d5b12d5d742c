#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace vandrelle {

// What a cloud screen says about a failed backend call: the server's own
// message for an authentication error, `fallback` for anything else (no
// answer, a local failure).
std::string authFailureText(std::exception_ptr error, std::string_view fallback);

// The error as a snack bar reports it after "Error: ": the server's message
// for an authentication error, else the error's own text.
std::string errorDescription(std::exception_ptr error);

}  // namespace vandrelle
