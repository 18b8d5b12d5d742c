/*
 * Builds the application's engine inside the test process over one data home, then takes it apart
 * again. The constructor points XDG_DATA_HOME at the folder, sets the application id, waits for
 * storage to start and aims the backend client at the local server. The destructor resets each
 * service and clears the id.
 */
#include "tests/end_to_end/engine_on_device.h"

#include <string>

#include "app/services/app_storage.h"
#include "app/services/cloud/backend_setup.h"
#include "app/services/cloud/sync_service.h"
#include "app/services/ledger/database_service.h"
#include "embedding/app_entry_point.h"
#include "platform/backend/backend_client.h"
#include "platform/files/application_support.h"
#include "tests/support/main_loop_pump.h"

namespace vandrelle::testkit {

EngineOnDevice::EngineOnDevice(const std::filesystem::path& dataHome)
    : dataHome_("XDG_DATA_HOME", dataHome.string()) {
  setApplicationId(VANDRELLE_APPLICATION_ID);
  pumpWait(AppStorage::init());
  initializeBackendClient("http://127.0.0.1:" + std::to_string(VANDRELLE_DEVBACKEND_PORT),
                          VANDRELLE_DEVBACKEND_ANON_KEY);
}

EngineOnDevice::~EngineOnDevice() {
  // The member restoring XDG_DATA_HOME is destroyed only after this body runs, so these resets
  // still see the device's folder.
  SyncService::resetForTesting();
  DatabaseService::resetDatabaseForTesting();
  BackendClient::resetForTesting();
  AppStorage::resetForTesting();
  setApplicationId("");
}

}  // namespace vandrelle::testkit
