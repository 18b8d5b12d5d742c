#pragma once

#include <string>

#include "platform/backend/backend_options.h"

namespace vandrelle {

// Options for a backend client at `url` whose session lives in the
// application's preference store, with the client's default refresh timing.
BackendOptions backendOptionsFor(const std::string& url, const std::string& anonKey);

// Sets up the process's backend client (BackendClient::initialize) with the
// given address and key and the application's preference store, which keeps
// the session. Start-up passes SupabaseConfig's values; tests a local server.
// Throws what BackendClient::initialize throws.
// Threads: main loop, after AppStorage::init.
void initializeBackendClient(const std::string& url, const std::string& anonKey);

}  // namespace vandrelle
