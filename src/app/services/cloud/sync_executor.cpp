/*
 * Creates the one-thread sync executor on first call and returns it every time after.
 */
#include "app/services/cloud/sync_executor.h"

namespace vandrelle {

Executor& syncExecutor() {
  static Executor& executor = Executor::stoppedAtExit(1);
  return executor;
}

}  // namespace vandrelle
