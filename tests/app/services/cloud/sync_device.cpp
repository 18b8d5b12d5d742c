/*
 * Runs the sync device driver as a child process with its own temporary data folder, and talks to
 * it in single JSON lines over its standard input and output. Its standard error goes to a log
 * file. The constructor waits for the driver's first "ok" line. sync and document are built on
 * command. sharedStateOf strips what differs per device, and lastSafetyCopy reads the copy's path
 * out of the log.
 */
#include "tests/app/services/cloud/sync_device.h"

#include <chrono>
#include <stdexcept>

#include "platform/files/atomic_file.h"

namespace vandrelle::testkit {
namespace {

// A safety net: a sync of a test's few rows takes well under a second.
constexpr auto kAnswerDeadline = std::chrono::seconds(120);
// The prefix that lastSafetyCopy searches for; the path runs from its end to the end of the line.
constexpr char kCopyLine[] = "SyncService: Kept a copy of the replaced data in ";

// XDG_DATA_HOME puts the driver's data under the temporary folder, which is where dataFolder and
// backupsFolder look.
std::vector<std::string> environmentIn(const std::filesystem::path& folder) {
  // The market services are closed ports: no device reaches beyond 127.0.0.1.
  return {"XDG_DATA_HOME=" + folder.string(), "VANDRELLE_FRANKFURTER_HOST=http://127.0.0.1:9",
          "VANDRELLE_YAHOO_HOST=http://127.0.0.1:9", "VANDRELLE_STOOQ_HOST=http://127.0.0.1:9",
          "VANDRELLE_COINGECKO_HOST=http://127.0.0.1:9"};
}

// The sync engine's stamps and the cached rates differ between devices that otherwise agree.
bool staysOnItsDevice(const std::string& key) {
  return key.starts_with("sync_state_") || key.starts_with("exchange_rates_");
}

}  // namespace

// Members start in declaration order: folder_, then logFile_, then driver_. The folder therefore
// exists and the log path is set before the process is started with its standard error sent there.
SyncDevice::SyncDevice(const TestDevBackend& server)
    : logFile_(folder_.path() / "driver.log"),
      driver_(SYNC_DEVICE_DRIVER, {server.url(), TestDevBackend::kAnonKey},
              {.environment = environmentIn(folder_.path()), .standardError = logFile_}) {
  // The driver announces readiness with one JSON line whose "ok" is true. A missing or false
  // answer throws with the log attached.
  const auto ready = driver_.readLine(kAnswerDeadline);
  if (!ready || !nlohmann::json::parse(*ready).value("ok", false))
    throw std::runtime_error("The device did not start: " + ready.value_or("no answer") + "\n" + log());
}

nlohmann::json SyncDevice::command(const std::string& line) {
  driver_.writeLine(line);
  const auto answer = driver_.readLine(kAnswerDeadline);
  // An empty readLine result means the deadline passed with no line.
  if (!answer) throw std::runtime_error("No answer to \"" + line + "\"");
  auto reply = nlohmann::json::parse(*answer);
  if (!reply.value("ok", false)) throw std::runtime_error("\"" + line + "\" failed: " + reply.dump());
  return reply;
}

nlohmann::json SyncDevice::sync() {
  auto reply = command("sync");
  // The driver can accept the command while the run itself ended in error; that error shows only
  // as a non-null lastError in the status.
  if (!reply["status"]["lastError"].is_null())
    throw std::runtime_error("The sync failed: " + reply["status"]["lastError"].get<std::string>());
  return reply;
}

nlohmann::json SyncDevice::document() {
  // Every call overwrites the same export file in the temporary folder.
  const auto file = folder_.path() / "export.json";
  command("export " + file.string());
  return nlohmann::json::parse(readWholeFile(file));
}

nlohmann::json SyncDevice::sharedState() { return sharedStateOf(document()); }

nlohmann::json sharedStateOf(nlohmann::json document) {
  document.erase("exportedAt");
  auto& preferences = document["preferences"];
  // erase hands back the next entry, so the loop steps forward either way without touching an
  // erased iterator.
  for (auto entry = preferences.begin(); entry != preferences.end();)
    entry = staysOnItsDevice(entry.key()) ? preferences.erase(entry) : std::next(entry);
  return document;
}

std::string SyncDevice::log() const { return std::filesystem::exists(logFile_) ? readWholeFile(logFile_) : ""; }

std::filesystem::path SyncDevice::lastSafetyCopy() const {
  const auto text = log();
  // rfind picks the last such line, so a later copy wins over an earlier one.
  const auto line = text.rfind(kCopyLine);
  if (line == std::string::npos) return {};
  // sizeof counts the trailing NUL, hence the minus one to get the prefix length. When no newline
  // follows, find gives npos and substr takes the rest of the text.
  const auto start = line + sizeof(kCopyLine) - 1;
  return text.substr(start, text.find('\n', start) - start);
}

std::filesystem::path SyncDevice::backupsFolder() const { return dataFolder() / "backups"; }

std::filesystem::path SyncDevice::dataFolder() const { return folder_.path() / "sync_device_driver"; }

}  // namespace vandrelle::testkit
