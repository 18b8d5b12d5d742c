/*
 * Connects the backend client to the application's preference store. The client's preference port
 * reads, writes and removes its entries through AppStorage.
 */
#include "app/services/cloud/backend_setup.h"

#include "app/services/app_storage.h"
#include "platform/backend/backend_client.h"

namespace vandrelle {

// Each port call goes straight to AppStorage, so the client's entries share the preference file
// and its write-through, and set and remove hand back the store's write tasks.
BackendOptions backendOptionsFor(const std::string& url, const std::string& anonKey) {
  return BackendOptions{
      .url = url,
      .anonKey = anonKey,
      .preferences = PreferencePort{
          .get = [](const std::string& key) { return AppStorage::getString(key); },
          .set = [](const std::string& key, const std::string& value) { return AppStorage::setString(key, value); },
          .remove = [](const std::string& key) { return AppStorage::remove(key); }}};
}

void initializeBackendClient(const std::string& url, const std::string& anonKey) {
  BackendClient::initialize(backendOptionsFor(url, anonKey));
}

}  // namespace vandrelle
