#include "app/services/cloud/sync_executor.h"

namespace vandrelle {

Executor& syncExecutor() {
  static Executor executor(1);
  return executor;
}

}  // namespace vandrelle
