#pragma once

#include <sys/types.h>

#include <string>

#include "tests/support/scoped_environment_variable.h"

namespace vandrelle::testkit {

// An X server of its own (Xvfb) that DISPLAY points at while the object lives,
// for tests that change what every client of the server sees (such as the
// window manager's name), so that tests run alongside are not touched.
class PrivateXServer {
 public:
  PrivateXServer();
  ~PrivateXServer();
  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;

  const std::string& display() const { return display_; }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
  ScopedEnvironmentVariable displayVariable_;
};

}  // namespace vandrelle::testkit
