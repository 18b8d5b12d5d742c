/*
 * Sorts a failed exchange by rethrowing it and catching each type in turn.
 */
#include "app/services/cloud/sync_exchange_failure.h"

#include "app/services/cloud/sync_request_limit.h"
#include "platform/backend/rest_error.h"
#include "platform/http/http_client.h"

namespace vandrelle {

bool exchangeFailureCallsForFallback(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const RestError& refused) {
    // A RestError with a status from 200 to 299 is a bad answer rather than a refusal, so it gives
    // false.
    return refused.status() < 200 || refused.status() > 299;
  } catch (const HttpError&) {
    return true;
  } catch (const SyncGoesTableByTable&) {
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace vandrelle
