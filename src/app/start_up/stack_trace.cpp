/*
 * Captures the calling thread's stack with backtrace, turns each frame into its symbol line, and
 * demangles the function name between "(" and "+" when the C++ ABI can.
 */
#include "app/start_up/stack_trace.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>

namespace vandrelle {
namespace {

constexpr int kMaxFrames = 64;

// "lib.so(_ZN3foo3barEv+0x1c) [0x7f..]" with the mangled name demangled.
std::string readableFrame(const char* symbol) {
  std::string frame = symbol;
  const auto open = frame.find('(');
  const auto plus = frame.find('+', open);
  // A line with no "(" or "+", or nothing between them (a frame without a symbol name), comes back
  // unchanged.
  if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return frame;
  const std::string mangled = frame.substr(open + 1, plus - open - 1);
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status),
                                                        &std::free);
  if (status != 0 || !demangled) return frame;
  return frame.substr(0, open + 1) + demangled.get() + frame.substr(plus);
}

}  // namespace

std::string captureStackTrace() {
  void* frames[kMaxFrames];
  const int count = backtrace(frames, kMaxFrames);
  std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames, count), &std::free);
  // With at most one frame there is nothing beyond this function to show; otherwise numbering
  // starts at #0 for the caller.
  if (count <= 1 || !symbols) return kStackTraceUnavailable;
  std::string trace;
  // Frame 0 is this function.
  for (int i = 1; i < count; ++i) {
    trace += "#" + std::to_string(i - 1) + " " + readableFrame(symbols.get()[i]);
    if (i + 1 < count) trace += '\n';
  }
  return trace;
}

}  // namespace vandrelle
