/*
 * Holds the fixture's plumbing. SetUp starts the local backend on the build's port and creates the
 * home folder. startOn launches the host process with an environment that points the data home,
 * the home folder and every outside host at local places, and records in running_ which device
 * runs. waitForWindow polls the X server for that process's window. readFile and storedSessionUser
 * read what the program left on disk.
 */
#include "tests/end_to_end/real_program.h"

#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "tests/support/main_loop_pump.h"

namespace vandrelle::testkit {

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened leaves the stream failed, so the range is empty and the result is
  // "".
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string storedSessionUser(const std::filesystem::path& supportFolder) {
  const auto text = readFile(supportFolder / "preferences.json");
  // An empty or missing file gives "" before any parsing.
  if (text.empty()) return "";
  const auto preferences = nlohmann::json::parse(text);
  for (const auto& [key, value] : preferences.items()) {
    // The first key ending in "-auth-token" holds a JSON string that is itself JSON; its user.id
    // field is returned.
    if (key.ends_with("-auth-token")) return nlohmann::json::parse(value.get<std::string>())["user"]["id"];
  }
  return "";
}

void RealProgram::SetUp() {
  try {
    backend_ = std::make_unique<devbackend::DevBackendServer>(devbackend::DevBackendOptions{
        .port = VANDRELLE_DEVBACKEND_PORT,
        .dataFile = folder_.path() / "devbackend.db",
        .anonKey = VANDRELLE_DEVBACKEND_ANON_KEY,
        .jwtSecret = VANDRELLE_DEVBACKEND_JWT_SECRET,
        .devHooks = true});
  } catch (const std::exception& error) {
    // FAIL returns from SetUp, and a fatal failure there keeps the test body from running, so
    // backend_ is never used while null.
    FAIL() << "the local backend's port " << VANDRELLE_DEVBACKEND_PORT << " is taken: " << error.what();
  }
  backend_->start();
  std::filesystem::create_directories(homeFolder());
}

std::map<std::string, std::string> RealProgram::programEnvironment(
    const ProgramDevice& device, const std::map<std::string, std::string>& environment) const {
  // The four price and rate services share the one market-data server, and the update check has
  // its own.
  std::map<std::string, std::string> all = {{"XDG_DATA_HOME", device.dataHome().string()},
                                            {"HOME", device.homeFolder().string()},
                                            {"VANDRELLE_UPDATE_HOST", updateHost_.baseUrl()},
                                            {"VANDRELLE_YAHOO_HOST", marketDataHost_.baseUrl()},
                                            {"VANDRELLE_STOOQ_HOST", marketDataHost_.baseUrl()},
                                            {"VANDRELLE_COINGECKO_HOST", marketDataHost_.baseUrl()},
                                            {"VANDRELLE_FRANKFURTER_HOST", marketDataHost_.baseUrl()}};
  // Caller values override the defaults, so passing HOME replaces the device's home folder.
  for (const auto& [name, value] : environment) all[name] = value;
  return all;
}

void RealProgram::start(const std::map<std::string, std::string>& environment,
                        const std::vector<std::string>& arguments) {
  startOn(device_, environment, arguments);
}

void RealProgram::startOn(const ProgramDevice& device, const std::map<std::string, std::string>& environment,
                          const std::vector<std::string>& arguments) {
  // The earlier HostProcess is destroyed before the next one is made, so two never exist at once.
  program_.reset();
  std::filesystem::create_directories(device.homeFolder());
  // running_ is set before the launch so that programErrors reads this device's error log.
  running_ = device;
  program_ = std::make_unique<HostProcess>(arguments, programEnvironment(device, environment), device.errorLog());
}

unsigned long RealProgram::waitForWindow() {
  unsigned long window = 0;
  pumpUntil([&] {
    const auto windows = hostWindows(program_->pid());
    // Two windows, or one that is not yet viewable, keep the wait going.
    if (windows.size() != 1 || !windowState(windows.front()).viewable) return false;
    window = windows.front();
    return true;
  });
  // If the wait times out, window is still 0.
  return window;
}

}  // namespace vandrelle::testkit
