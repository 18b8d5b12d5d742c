#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/temp_data_home.h"
#include "tests/support/test_dev_backend.h"

namespace vandrelle::testkit {

// One device of a sync test: the sync device driver
// (tests/support/sync_device_driver.cpp) in a process of its own, with its
// own data folder, against `server`. Started signed in anonymously.
//
// Threads: the test's thread only.
class SyncDevice {
 public:
  explicit SyncDevice(const TestDevBackend& server);

  // Sends one driver command and gives its answer; fails the test (throws)
  // when the driver refuses it or gives no answer.
  nlohmann::json command(const std::string& line);
  // One sync run; throws when the run ends with an error in its status.
  nlohmann::json sync();
  // The full-state document as the driver exports it now.
  nlohmann::json document();
  // What two devices that agree hold alike: the document without its export
  // time and without the preferences that stay each device's own (the sync
  // engine's `sync_state_` keys, whose stamps differ per device, and the
  // cached exchange rates).
  nlohmann::json sharedState();
  // What it wrote to its standard error so far.
  std::string log() const;
  // The copy named in the last "Kept a copy of the replaced data in" line.
  std::filesystem::path lastSafetyCopy() const;
  std::filesystem::path backupsFolder() const;
  // Its application-support folder: the store, preferences, sync files.
  std::filesystem::path dataFolder() const;

 private:
  TempDirectory folder_;
  std::filesystem::path logFile_;
  ChildProcess driver_;
};

// `document` without the members and preferences that sharedState leaves out.
nlohmann::json sharedStateOf(nlohmann::json document);

}  // namespace vandrelle::testkit
