#pragma once

#include <chrono>
#include <exception>
#include <optional>
#include <string>

#include "fuzz/fuzz_check.h"
#include "tests/support/local_http_server.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/scoped_environment_variable.h"
#include "tests/support/temp_data_home.h"

namespace vandrelle::fuzz {

// The real store of the fuzz targets that write through the ledger: a store
// file and preference file in a temporary data home, a fixed "now", and a
// local exchange-rate server on 127.0.0.1 with fixed rates, so that no input
// reaches the network. Made on first use and kept for the process.
//
// Threads: the fuzzer's thread only (it pumps the main loop while it waits).
class FuzzStoreWorld {
 public:
  static FuzzStoreWorld& instance();

  FuzzStoreWorld(const FuzzStoreWorld&) = delete;
  FuzzStoreWorld& operator=(const FuzzStoreWorld&) = delete;

  // The store and its preferences as the backup writes them.
  std::string exportText();
  // Restores a backup; its error, or nullopt once restored.
  std::optional<std::string> restoreError(const std::string& text);
  // Puts back the store the world started with (a few rows in every table).
  void resetStore();

 private:
  FuzzStoreWorld();

  testkit::TempDataHome home_;
  testkit::LocalHttpServer rates_;
  testkit::ScopedEnvironmentVariable ratesHost_{"VANDRELLE_FRANKFURTER_HOST", rates_.baseUrl()};
  std::string initialStore_;
};

// The error of a task, or nullopt when it succeeded; a task that does not
// finish within a minute is a fault of its own.
template <class TaskType>
std::optional<std::string> errorOf(const TaskType& task) {
  requireProperty(testkit::pumpUntil([&] { return task.isReady(); }, std::chrono::minutes(1)),
                  "the task did not finish within a minute");
  try {
    task.wait();
    return std::nullopt;
  } catch (const std::exception& error) {
    return std::string(error.what());
  }
}

}  // namespace vandrelle::fuzz
