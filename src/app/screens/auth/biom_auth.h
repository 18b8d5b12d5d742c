#pragma once

#include <memory>

#include "app/screens/auth/device_authentication.h"
#include "platform/async/task.h"

namespace vandrelle {

// The app lock's way to the platform's device authentication.
//
// Threads: main loop only.
class BiomAuth {
 public:
  BiomAuth() = delete;

  static constexpr char kReason[] = "Please authenticate to access Vandrelle";

  // Biometrics available, else any device authentication. Fails with
  // DeviceAuthenticationUnavailable where no service answers (Linux).
  static Task<bool> isSupported();
  // Shows the prompt (`prompt()`); false when the platform gives no answer.
  static Task<bool> authenticate();
  // The reason text and options of the prompt.
  static AuthenticationPrompt prompt();

  // Puts `platform` in place of the real service; null restores it.
  static void setPlatformForTesting(std::shared_ptr<DeviceAuthentication> platform);
};

}  // namespace vandrelle
