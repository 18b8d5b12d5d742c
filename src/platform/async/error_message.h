#pragma once

#include <exception>
#include <string>

namespace vandrelle {

// The message an error carries: `what()` of a standard exception, "unknown
// error" for anything else (or no error at all).
//
// Threads: any.
std::string errorMessage(std::exception_ptr error);

}  // namespace vandrelle
