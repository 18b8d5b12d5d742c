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
  Task<bool>::Promise result;
  auto service = platform();
  service->canCheckBiometrics().then(
      [result, service](bool biometrics) {
        if (biometrics) {
          result.setValue(true);
          return;
        }
        service->isDeviceSupported().then([result](bool supported) { result.setValue(supported); },
                                          [result](std::exception_ptr error) { result.setException(error); });
      },
      [result](std::exception_ptr error) { result.setException(error); });
  return result.task();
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
