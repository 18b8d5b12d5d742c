/*
 * Turns a captured exception into text by rethrowing it and catching it by kind.
 */
#include "platform/async/error_message.h"

namespace vandrelle {

std::string errorMessage(std::exception_ptr error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& caught) {
    return caught.what();
  } catch (...) {
  }
  return "unknown error";
}

}  // namespace vandrelle
