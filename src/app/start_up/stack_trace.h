#pragma once

#include <stdexcept>
#include <string>

namespace vandrelle {

// The calling thread's stack at this point, one frame a line, innermost
// first, with demangled names where the binary has them.
std::string captureStackTrace();

// What a stack trace reads like when none was captured.
inline constexpr char kStackTraceUnavailable[] = "(stack trace unavailable)";

// An error that carries the stack where it was raised.
class TracedError : public std::runtime_error {
 public:
  explicit TracedError(const std::string& message) : std::runtime_error(message), trace_(captureStackTrace()) {}
  const std::string& trace() const { return trace_; }

 private:
  std::string trace_;
};

}  // namespace vandrelle
