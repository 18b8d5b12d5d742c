#include "app/services/app_storage.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/async/executor.h"
#include "platform/files/application_support.h"
#include "platform/files/atomic_file.h"
#include "platform/files/serial_file_writer.h"

namespace vandrelle {
namespace {

// The shared-preferences file layout: one JSON object whose keys all carry
// this prefix; entries without it belong to someone else and are kept as is.
constexpr std::string_view kKeyPrefix = "vandrel.";
constexpr char kFileName[] = "preferences.json";

struct LoadedStore {
  LoadedStore(std::filesystem::path file, nlohmann::ordered_json content)
      : document(std::move(content)), writer(std::move(file)) {}

  nlohmann::ordered_json document;  // the whole file, in file order; guarded by storeMutex
  SerialFileWriter writer;
};

std::mutex storeMutex;
std::shared_ptr<LoadedStore> loaded;   // guarded by storeMutex; null until init finished
std::optional<Task<void>> loading;     // guarded by storeMutex; the load in flight

std::string fileKey(const std::string& key) { return std::string(kKeyPrefix) + key; }

bool hasPrefix(const std::string& fileKeyText) { return fileKeyText.starts_with(kKeyPrefix); }

std::string asText(const nlohmann::ordered_json& value) {
  return value.is_string() ? value.get<std::string>() : value.dump();
}

nlohmann::ordered_json parseStore(const std::filesystem::path& file) {
  std::error_code missing;
  if (!std::filesystem::exists(file, missing)) return nlohmann::ordered_json::object();
  const std::string text = readWholeFile(file);
  // A zero-length file holds nothing to keep.
  if (text.empty()) return nlohmann::ordered_json::object();
  nlohmann::ordered_json document;
  try {
    document = nlohmann::ordered_json::parse(text);
  } catch (const nlohmann::json::exception& error) {
    throw std::runtime_error("The preference file " + file.string() +
                             " is not valid JSON and was left unchanged: " + error.what());
  }
  if (!document.is_object()) {
    throw std::runtime_error("The preference file " + file.string() +
                             " does not hold a JSON object and was left unchanged");
  }
  return document;
}

std::shared_ptr<LoadedStore> loadStore() {
  const auto file = applicationSupportDirectory() / kFileName;
  return std::make_shared<LoadedStore>(file, parseStore(file));
}

Task<void> done() {
  return Task<void>::capture([] {});
}

// Writes the store's current document; the caller holds storeMutex, so writes
// are queued in the order of the changes. On text that cannot be written
// (invalid UTF-8) the previous document is put back and nothing is queued.
Task<void> writeLocked(LoadedStore& store, nlohmann::ordered_json previous) {
  std::string content;
  try {
    content = store.document.dump();
  } catch (const nlohmann::json::exception& error) {
    store.document = std::move(previous);
    return Task<void>::fromException(std::make_exception_ptr(
        std::invalid_argument(std::string("A preference value is not valid UTF-8 text: ") + error.what())));
  }
  return store.writer.write(std::move(content));
}

}  // namespace

Task<void> AppStorage::init() {
  std::lock_guard lock(storeMutex);
  if (loaded) return done();
  if (loading) return *loading;
  loading = runInBackground([] {
    try {
      auto store = loadStore();
      std::lock_guard inner(storeMutex);
      loaded = std::move(store);
      loading.reset();
    } catch (...) {
      std::lock_guard inner(storeMutex);
      loading.reset();
      throw;
    }
  });
  return *loading;
}

std::optional<std::string> AppStorage::getString(const std::string& key) {
  std::lock_guard lock(storeMutex);
  if (!loaded) return std::nullopt;
  const auto found = loaded->document.find(fileKey(key));
  if (found == loaded->document.end()) return std::nullopt;
  return asText(*found);
}

Task<void> AppStorage::setString(const std::string& key, const std::string& value) {
  return setAllPreferences({{key, value}});
}

Task<void> AppStorage::remove(const std::string& key) {
  std::lock_guard lock(storeMutex);
  if (!loaded) return done();
  auto previous = loaded->document;
  if (loaded->document.erase(fileKey(key)) == 0) return done();
  return writeLocked(*loaded, std::move(previous));
}

std::vector<std::pair<std::string, std::string>> AppStorage::getAllPreferences() {
  std::lock_guard lock(storeMutex);
  std::vector<std::pair<std::string, std::string>> all;
  if (!loaded) return all;
  for (const auto& [key, value] : loaded->document.items()) {
    if (hasPrefix(key)) all.emplace_back(key.substr(kKeyPrefix.size()), asText(value));
  }
  return all;
}

Task<void> AppStorage::setAllPreferences(const std::vector<std::pair<std::string, std::string>>& values) {
  std::lock_guard lock(storeMutex);
  if (!loaded || values.empty()) return done();
  auto previous = loaded->document;
  for (const auto& [key, value] : values) loaded->document[fileKey(key)] = value;
  return writeLocked(*loaded, std::move(previous));
}

void AppStorage::resetForTesting() {
  std::lock_guard lock(storeMutex);
  loaded.reset();
  loading.reset();
}

}  // namespace vandrelle
