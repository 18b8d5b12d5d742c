/*
 * Writes a failed sheet operation as one line on standard error.
 */
#include "app/screens/transactions/sheet_failure_log.h"

#include <iostream>

#include "platform/async/error_message.h"

namespace vandrelle {

void logSheetFailure(const std::string& prefix, std::exception_ptr error) {
  std::cerr << prefix << errorMessage(error) << '\n';
}

}  // namespace vandrelle
