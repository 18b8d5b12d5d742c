/*
 * Both tests rethrow the stored exception to match an SqlError; any other exception type gives
 * false.
 */
#include "platform/sql/sql_error.h"

#include <sqlite3.h>

namespace vandrelle {

bool isLockConflict(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const SqlError& sqlError) {
    // The low byte is the primary code: SQLITE_BUSY_SNAPSHOT (517) gives 517 & 0xff = 5, which is
    // SQLITE_BUSY.
    const int primary = sqlError.code() & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
  } catch (...) {
    return false;
  }
}

bool isGivingWay(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const SqlError& sqlError) {
    return (sqlError.code() & 0xff) == SQLITE_INTERRUPT;
  } catch (...) {
    return false;
  }
}

}  // namespace vandrelle
