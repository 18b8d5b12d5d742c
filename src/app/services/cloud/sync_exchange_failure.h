#pragma once

#include <exception>

namespace vandrelle {

// Whether a failed full-state exchange is worth the per-table fallback: only
// when the backend refused a request (a status outside 200-299) or gave no
// answer at all. A bad answer (a success that was not what was asked, a
// document that is not JSON, not an object or refused by the import) or a
// local failure would fail the same way again, and the fallback's pull would
// only add rows beside a store the user should hear about first.
// Threads: any.
bool exchangeFailureCallsForFallback(std::exception_ptr error);

}  // namespace vandrelle
