/*
 * Logs a task error to standard error by rethrowing it: a std::exception shows its text, any other
 * error a plain line, and a null pointer nothing.
 */
#include "platform/async/task.h"

#include <iostream>
#include <stdexcept>

namespace vandrelle {

void reportUnhandledTaskError(std::exception_ptr error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& e) {
    std::cerr << "Unhandled task error: " << e.what() << '\n';
  } catch (...) {
    std::cerr << "Unhandled task error\n";
  }
}

}  // namespace vandrelle
