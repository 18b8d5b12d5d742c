#pragma once

#include <stdexcept>
#include <string>

#include "platform/async/task.h"

namespace vandrelle {

// How the device-authentication prompt is to behave.
struct AuthenticationPrompt {
  std::string reason;
  bool useErrorDialogs = false;      // failures come back to the application
  bool stickyAuth = true;            // the prompt survives going to the background
  bool sensitiveTransaction = true;  // explicit confirmation after a passive match
  bool biometricOnly = false;        // the device PIN or password is accepted too
};

// Raised when no device-authentication service answers at all.
class DeviceAuthenticationUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The platform's device-authentication service. Linux has none; tests put a
// double in its place (BiomAuth::setPlatformForTesting).
//
// Threads: main loop only; the tasks may settle on any thread.
class DeviceAuthentication {
 public:
  virtual ~DeviceAuthentication() = default;
  virtual Task<bool> canCheckBiometrics() = 0;
  virtual Task<bool> isDeviceSupported() = 0;
  // True when the user proved to be the device's owner.
  virtual Task<bool> authenticate(const AuthenticationPrompt& prompt) = 0;
};

}  // namespace vandrelle
