#pragma once

#include <deque>
#include <exception>
#include <vector>

#include "app/screens/auth/device_authentication.h"

namespace vandrelle::testkit {

// A device-authentication service that a test controls: it says whether it
// is supported, records each prompt and holds its answer until the test
// grants, refuses or fails it.
class DeviceAuthenticationDouble : public DeviceAuthentication {
 public:
  bool biometrics = true;
  bool deviceSupported = true;
  int probes = 0;
  std::vector<AuthenticationPrompt> prompts;

  Task<bool> canCheckBiometrics() override {
    ++probes;
    return Task<bool>::capture([this] { return biometrics; });
  }
  Task<bool> isDeviceSupported() override {
    ++probes;
    return Task<bool>::capture([this] { return deviceSupported; });
  }
  Task<bool> authenticate(const AuthenticationPrompt& prompt) override {
    prompts.push_back(prompt);
    pending_.emplace_back();
    return pending_.back().task();
  }

  bool waiting() const { return !pending_.empty(); }
  void grant() { answer(true); }
  void refuse() { answer(false); }
  void fail(std::exception_ptr error) {
    pending_.front().setException(error);
    pending_.pop_front();
  }

 private:
  void answer(bool granted) {
    pending_.front().setValue(granted);
    pending_.pop_front();
  }

  std::deque<Task<bool>::Promise> pending_;
};

}  // namespace vandrelle::testkit
