#include "app/screens/transactions/sheet_failure_log.h"

#include <iostream>
#include <stdexcept>

namespace vandrelle {

void logSheetFailure(const std::string& prefix, std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& failure) {
    std::cerr << prefix << failure.what() << '\n';
  } catch (...) {
    std::cerr << prefix << "unknown error\n";
  }
}

}  // namespace vandrelle
