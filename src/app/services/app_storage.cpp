#include "app/services/app_storage.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/async/executor.h"
#include "platform/files/application_support.h"
#include "platform/files/serial_file_writer.h"

namespace vandrelle {
namespace {

using Json = nlohmann::ordered_json;

// The shared-preferences file layout: one JSON object whose keys all carry
// this prefix; entries without it belong to someone else and are kept as is.
constexpr std::string_view kKeyPrefix = "vandrel.";
constexpr char kFileName[] = "preferences.json";

// What this process holds: the file as loaded plus its own changes, and the
// keys it changed that the file may not hold yet.
struct StoreContent {
  Json document;  // in file order; guarded by storeMutex
  // Keys changed since they were last written, each with the number of the
  // latest change, in the order of their first change; guarded by storeMutex.
  std::vector<std::pair<std::string, std::uint64_t>> unwritten;
  std::uint64_t changes = 0;  // guarded by storeMutex
};

struct LoadedStore {
  std::shared_ptr<StoreContent> content;
  SerialFileWriter writer;
};

std::mutex storeMutex;
std::shared_ptr<LoadedStore> loaded;   // guarded by storeMutex; null until init finished
std::optional<Task<void>> loading;     // guarded by storeMutex; the load in flight
std::optional<std::string> loadError;  // guarded by storeMutex; why the last init failed

std::string fileKey(const std::string& key) { return std::string(kKeyPrefix) + key; }

bool hasPrefix(const std::string& fileKeyText) { return fileKeyText.starts_with(kKeyPrefix); }

std::string asText(const Json& value) {
  return value.is_string() ? value.get<std::string>() : value.dump();
}

// ---- Reading the file -----------------------------------------------------

class TooDeep : public std::exception {};

// "line 3, column 14" of the byte at `offset` (1-based, as the parser counts).
std::string positionOf(std::string_view text, std::size_t offset) {
  const std::string_view before = text.substr(0, offset == 0 ? 0 : std::min(offset - 1, text.size()));
  const auto lineStart = before.rfind('\n');
  const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
  const std::size_t column = lineStart == std::string_view::npos ? before.size() + 1 : before.size() - lineStart;
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

[[noreturn]] void failAsNotJson(const std::filesystem::path& file, std::string_view text, std::size_t offset) {
  throw std::runtime_error("The preference file " + file.string() + " is not valid JSON at " +
                           positionOf(text, offset) + " and was left unchanged");
}

// The file's document. Nesting is capped, since writing a document walks it
// recursively. The parser reads a NUL byte as the end of the text, so only
// the text before the first NUL goes to it, and a NUL left over makes the
// file corrupt at that byte: a write would drop whatever follows it. Errors
// name the file and the place, never the text read: the file holds session
// tokens.
Json parseDocument(const std::filesystem::path& file, const std::string& text) {
  const std::size_t nul = text.find('\0');
  const std::string_view beforeNul = std::string_view(text).substr(0, nul);
  Json document;
  try {
    document = Json::parse(beforeNul.begin(), beforeNul.end(), [](int depth, Json::parse_event_t event, Json&) {
      const bool opens = event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
      if (opens && depth >= AppStorage::kMaxNesting) throw TooDeep();
      return true;
    });
  } catch (const TooDeep&) {
    throw std::runtime_error("The preference file " + file.string() + " is nested deeper than " +
                             std::to_string(AppStorage::kMaxNesting) + " levels and was left unchanged");
  } catch (const Json::parse_error& error) {
    failAsNotJson(file, text, error.byte);
  } catch (const Json::out_of_range&) {
    // The library's message would quote the number, and this file holds tokens.
    throw std::runtime_error("The preference file " + file.string() +
                             " holds a number beyond the range of a double and was left unchanged");
  }
  if (nul != std::string::npos) failAsNotJson(file, text, nul + 1);
  if (!document.is_object()) {
    throw std::runtime_error("The preference file " + file.string() +
                             " does not hold a JSON object and was left unchanged");
  }
  return document;
}

// A missing or zero-length file holds nothing to keep.
Json documentOf(const std::filesystem::path& file, const std::optional<std::string>& text) {
  if (!text || text->empty()) return Json::object();
  return parseDocument(file, *text);
}

// ---- Writing the file -----------------------------------------------------

// The file as it is now with this process's unwritten keys put in: another
// process's changes since this one loaded survive.
SerialFileWriter::Rendered render(const std::filesystem::path& file, const std::shared_ptr<StoreContent>& content,
                                  const std::optional<std::string>& current) {
  Json merged = documentOf(file, current);
  std::vector<std::pair<std::string, std::uint64_t>> rendered;
  {
    std::lock_guard lock(storeMutex);
    rendered = content->unwritten;
    for (const auto& [key, change] : rendered) {
      const auto found = content->document.find(key);
      if (found == content->document.end()) {
        merged.erase(key);
      } else {
        merged[key] = *found;
      }
    }
  }
  // A key changed again while this content was written stays unwritten.
  auto onWritten = [content, rendered = std::move(rendered)] {
    std::lock_guard lock(storeMutex);
    std::erase_if(content->unwritten, [&](const auto& entry) {
      return std::find(rendered.begin(), rendered.end(), entry) != rendered.end();
    });
  };
  return {merged.dump(), std::move(onWritten)};
}

std::shared_ptr<LoadedStore> loadStore() {
  const auto file = applicationSupportDirectory() / kFileName;
  auto content = std::make_shared<StoreContent>();
  auto store = std::make_shared<LoadedStore>(LoadedStore{
      content, SerialFileWriter(file, [file, content](const std::optional<std::string>& current) {
        return render(file, content, current);
      })});
  content->document = documentOf(file, store->writer.recover());
  return store;
}

Task<void> done() {
  return Task<void>::capture([] {});
}

// The error a change must end with, when it cannot be kept: the file did not
// load, or the text cannot be written. The caller holds storeMutex.
std::optional<std::exception_ptr> refusalLocked(const std::vector<std::pair<std::string, std::string>>& values) {
  if (!loaded) {
    if (!loadError) return std::nullopt;  // before init a change is dropped
    return std::make_exception_ptr(
        std::runtime_error("Preferences cannot be written, since the preference file did not load: " + *loadError));
  }
  for (const auto& [key, value] : values) {
    try {
      (void)Json(value).dump();
      (void)Json(key).dump();
    } catch (const Json::exception& error) {
      return std::make_exception_ptr(
          std::invalid_argument(std::string("A preference key or value is not valid UTF-8 text: ") + error.what()));
    }
  }
  return std::nullopt;
}

// Notes a change of `key` for the next write; the caller holds storeMutex.
void markUnwrittenLocked(StoreContent& content, const std::string& key) {
  const std::uint64_t change = ++content.changes;
  auto found = std::find_if(content.unwritten.begin(), content.unwritten.end(),
                            [&](const auto& entry) { return entry.first == key; });
  if (found == content.unwritten.end()) {
    content.unwritten.emplace_back(key, change);
  } else {
    found->second = change;
  }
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
      loadError.reset();
      loading.reset();
    } catch (const std::exception& error) {
      std::lock_guard inner(storeMutex);
      loadError = error.what();
      loading.reset();
      throw;
    }
  });
  return *loading;
}

std::optional<std::string> AppStorage::getString(const std::string& key) {
  std::lock_guard lock(storeMutex);
  if (!loaded) return std::nullopt;
  const Json& document = loaded->content->document;
  const auto found = document.find(fileKey(key));
  if (found == document.end()) return std::nullopt;
  return asText(*found);
}

Task<void> AppStorage::setString(const std::string& key, const std::string& value) {
  return setAllPreferences({{key, value}});
}

Task<void> AppStorage::remove(const std::string& key) {
  std::lock_guard lock(storeMutex);
  if (auto refusal = refusalLocked({})) return Task<void>::fromException(*refusal);
  if (!loaded) return done();
  StoreContent& content = *loaded->content;
  const std::string stored = fileKey(key);
  if (content.document.erase(stored) == 0) return done();
  markUnwrittenLocked(content, stored);
  return loaded->writer.write();
}

std::vector<std::pair<std::string, std::string>> AppStorage::getAllPreferences() {
  std::lock_guard lock(storeMutex);
  std::vector<std::pair<std::string, std::string>> all;
  if (!loaded) return all;
  for (const auto& [key, value] : loaded->content->document.items()) {
    if (hasPrefix(key)) all.emplace_back(key.substr(kKeyPrefix.size()), asText(value));
  }
  return all;
}

Task<void> AppStorage::setAllPreferences(const std::vector<std::pair<std::string, std::string>>& values) {
  std::lock_guard lock(storeMutex);
  if (auto refusal = refusalLocked(values)) return Task<void>::fromException(*refusal);
  if (!loaded || values.empty()) return done();
  StoreContent& content = *loaded->content;
  for (const auto& [key, value] : values) {
    const std::string stored = fileKey(key);
    content.document[stored] = value;
    markUnwrittenLocked(content, stored);
  }
  return loaded->writer.write();
}

void AppStorage::resetForTesting() {
  std::lock_guard lock(storeMutex);
  loaded.reset();
  loading.reset();
  loadError.reset();
}

}  // namespace vandrelle
