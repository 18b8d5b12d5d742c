#pragma once

#include <memory>

#include "platform/backend/auth_client.h"
#include "platform/backend/backend_options.h"
#include "platform/backend/functions_client.h"
#include "platform/backend/rest_client.h"

namespace vandrelle {

// The one backend client of the process, set up once at start with the
// build-time address and key: it recovers the stored session and starts the
// automatic refresh.
//
// Threads: `initialize` and `resetForTesting` on the main loop; the getters
// from any thread after `initialize`.
class BackendClient {
 public:
  BackendClient() = delete;

  // Throws std::logic_error when called twice, std::invalid_argument for an
  // empty address or key.
  static void initialize(BackendOptions options);
  static bool isInitialized();
  // Throws std::logic_error before `initialize`.
  static AuthClient& auth();
  static std::shared_ptr<AuthClient> authHandle();
  static FunctionsClient& functions();
  static RestClient& rest();

  // Stops the refresh and forgets the client, as at process start.
  static void resetForTesting();
};

}  // namespace vandrelle
