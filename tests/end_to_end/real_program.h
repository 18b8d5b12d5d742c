#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/host/host_process.h"
#include "tests/host/private_x_server.h"
#include "tests/support/local_http_server.h"
#include "tests/support/private_session_bus.h"
#include "tests/support/temp_data_home.h"
#include "tools/devbackend/dev_backend_server.h"

namespace vandrelle::testkit {

std::string readFile(const std::filesystem::path& path);

// One computer's own folders: its data home (the store and preferences),
// its home folder and the file its program's errors go to.
struct ProgramDevice {
  std::filesystem::path root;

  std::filesystem::path dataHome() const { return root / "data"; }
  std::filesystem::path supportFolder() const { return dataHome() / "app.vandrelle.Vandrelle"; }
  std::filesystem::path homeFolder() const { return root / "home"; }
  std::filesystem::path errorLog() const { return root / "stderr"; }
};

// The real program, the host with the real application library, under a
// private X server and a private session bus (with the accessibility bus and
// no desktop portal), against the local backend server on the port the
// build's settings name, with a fresh data home and a fresh home folder. The
// update check asks a local server, which has no manifest, and the price and
// rate services a local server that knows no quote, so nothing leaves
// 127.0.0.1. A test may run the program on more devices than the fixture's
// own, one after another, all against the one backend server.
class RealProgram : public ::testing::Test {
 protected:
  void SetUp() override;

  std::filesystem::path dataHome() const { return device_.dataHome(); }
  std::filesystem::path supportFolder() const { return device_.supportFolder(); }
  std::filesystem::path homeFolder() const { return device_.homeFolder(); }
  std::string programErrors() const { return readFile(running_.errorLog()); }

  // Starts the program with the fixture's environment and `environment` on
  // top, and `arguments` after the program name.
  void start(const std::map<std::string, std::string>& environment = {},
             const std::vector<std::string>& arguments = {});
  // Starts the program on `device`'s folders; one that still runs is ended.
  void startOn(const ProgramDevice& device, const std::map<std::string, std::string>& environment = {},
               const std::vector<std::string>& arguments = {});
  // The fixture's environment for the program with `environment` on top.
  std::map<std::string, std::string> programEnvironment(const std::map<std::string, std::string>& environment) const {
    return programEnvironment(device_, environment);
  }
  std::map<std::string, std::string> programEnvironment(const ProgramDevice& device,
                                                        const std::map<std::string, std::string>& environment) const;
  // The program's one window once it is mapped, or 0 when none came.
  unsigned long waitForWindow();

  TempDirectory folder_;
  PrivateXServer xServer_;
  PrivateSessionBus bus_{BusServices::accessibility};
  LocalHttpServer updateHost_;
  LocalHttpServer marketDataHost_;
  std::unique_ptr<devbackend::DevBackendServer> backend_;
  std::unique_ptr<HostProcess> program_;
  ProgramDevice device_{folder_.path()};
  // The device whose program started last.
  ProgramDevice running_ = device_;
};

// The id of the user whose session the program stored in its preference
// file in `supportFolder`, empty when it holds none.
std::string storedSessionUser(const std::filesystem::path& supportFolder);

}  // namespace vandrelle::testkit
