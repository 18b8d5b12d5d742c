/*
 * Sends the app lock's device-authentication calls to one service: the test double if one is set,
 * otherwise one shared object whose every call fails with DeviceAuthenticationUnavailable.
 * isSupported asks about biometrics before general device support, and authenticate passes the
 * fixed options from prompt().
 */
#include "app/screens/auth/biom_auth.h"

#include <exception>
#include <utility>

namespace vandrelle {
namespace {

// Linux offers no device authentication: nothing answers the probe.
class NoDeviceAuthentication : public DeviceAuthentication {
 public:
  Task<bool> canCheckBiometrics() override { return unavailable(); }
  Task<bool> isDeviceSupported() override { return unavailable(); }
  Task<bool> authenticate(const AuthenticationPrompt&) override { return unavailable(); }

 private:
  static Task<bool> unavailable() {
    return Task<bool>::fromException(std::make_exception_ptr(
        DeviceAuthenticationUnavailable("No device-authentication service on this platform")));
  }
};

// The slot is a function-local static, so it exists before first use. It stays null until
// setPlatformForTesting fills it, and setting null again brings the fallback back.
std::shared_ptr<DeviceAuthentication>& testPlatform() {
  static std::shared_ptr<DeviceAuthentication> platform;
  return platform;
}

std::shared_ptr<DeviceAuthentication> platform() {
  if (testPlatform()) return testPlatform();
  static const auto none = std::make_shared<NoDeviceAuthentication>();
  return none;
}

}  // namespace

Task<bool> BiomAuth::isSupported() {
  auto service = platform();
  // The lambda holds the same shared service, so the second query goes to the object that answered
  // the first. With biometrics true, isDeviceSupported is never asked.
  return service->canCheckBiometrics().next([service](bool biometrics) {
    if (biometrics) return Task<bool>::capture([] { return true; });
    return service->isDeviceSupported();
  });
}

Task<bool> BiomAuth::authenticate() { return platform()->authenticate(prompt()); }

AuthenticationPrompt BiomAuth::prompt() {
  return AuthenticationPrompt{.reason = kReason,
                              .useErrorDialogs = false,
                              .stickyAuth = true,
                              .sensitiveTransaction = true,
                              .biometricOnly = false};
}

void BiomAuth::setPlatformForTesting(std::shared_ptr<DeviceAuthentication> platform) {
  testPlatform() = std::move(platform);
}

}  // namespace vandrelle
