#pragma once

#include <exception>
#include <string>

namespace vandrelle {

// Writes one diagnostic line: `prefix` and the error's message. A sheet's
// failed write ends here; the sheet itself shows nothing.
//
// Threads: any.
void logSheetFailure(const std::string& prefix, std::exception_ptr error);

}  // namespace vandrelle
