#pragma once

#include <filesystem>

#include "tests/support/scoped_environment_variable.h"

namespace vandrelle::testkit {

// The application's engine (preferences, store, backend client against the
// local server on the build's port) in this test process, over one device's
// data home, to give a device what it holds before its program starts. What
// it writes lands where the program reads it; the engine lets go of the
// folder when the object ends.
//
// Threads: the test's thread; one at a time.
class EngineOnDevice {
 public:
  explicit EngineOnDevice(const std::filesystem::path& dataHome);
  ~EngineOnDevice();
  EngineOnDevice(const EngineOnDevice&) = delete;
  EngineOnDevice& operator=(const EngineOnDevice&) = delete;

 private:
  ScopedEnvironmentVariable dataHome_;
};

}  // namespace vandrelle::testkit
