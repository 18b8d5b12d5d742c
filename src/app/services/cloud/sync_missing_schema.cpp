/*
 * Recognizes a backend error meaning the cloud tables are absent, by its code or its message.
 */
#include "app/services/cloud/sync_service.h"

#include "platform/backend/rest_error.h"
#include "platform/text/ascii.h"

namespace vandrelle {

bool SyncService::isMissingCloudSchemaError(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const RestError& rest) {
    // Case is ignored on both sides: the code is compared upper-cased, and the message is searched
    // lower-cased.
    const auto message = asciiLowerCase(rest.message());
    return asciiUpperCase(rest.code()) == "PGRST205" || message.find("could not find the table") != std::string::npos ||
           message.find("schema cache") != std::string::npos;
  } catch (...) {
    return false;
  }
}

}  // namespace vandrelle
