// The preference file, read at start: a file refused is left unchanged to
// the byte; a file read keeps every value through a write of another key and
// a fresh load.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/services/app_storage.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_store_world.h"
#include "platform/files/application_support.h"
#include "platform/files/text_file.h"
#include "tests/support/temp_data_home.h"

namespace {

// The temporary data home is made once, before the directory is asked for, so
// applicationSupportDirectory() lies under it; the directory is created once and the path is kept
// for the process.
std::filesystem::path preferenceFile() {
  static vandrelle::testkit::TempDataHome home;
  static const auto file = [] {
    std::filesystem::create_directories(vandrelle::applicationSupportDirectory());
    return vandrelle::applicationSupportDirectory() / "preferences.json";
  }();
  return file;
}

std::string bytesOf(const std::filesystem::path& file) {
  // Read in binary with no newline translation, so the comparison with the written input is byte
  // for byte.
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::optional<std::string> freshLoadError() {
  // Resetting first makes init() read the file from disk again rather than keep values already
  // loaded.
  vandrelle::AppStorage::resetForTesting();
  return vandrelle::fuzz::errorOf(vandrelle::AppStorage::init());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vandrelle;
  const auto file = preferenceFile();
  const std::string text(reinterpret_cast<const char*>(data), size);
  writeTextFileBlocking(file, text);
  if (freshLoadError()) {
    fuzz::requireProperty(bytesOf(file) == text, "a refused preference file was left unchanged");
    return 0;
  }
  // The values read must survive a write of another key; if the file already held
  // fuzz_written_key, its old entry is dropped so only the new value is expected.
  auto expected = AppStorage::getAllPreferences();
  if (const auto error = fuzz::errorOf(AppStorage::setString("fuzz_written_key", "written")))
    fuzz::failProperty("a write of a file read failed: " + *error);
  std::erase_if(expected, [](const auto& entry) { return entry.first == "fuzz_written_key"; });
  expected.emplace_back("fuzz_written_key", "written");
  if (const auto error = freshLoadError()) fuzz::failProperty("the file written does not load: " + *error);
  auto loaded = AppStorage::getAllPreferences();
  // Both lists are sorted, so the check does not depend on the order getAllPreferences returns.
  std::sort(expected.begin(), expected.end());
  std::sort(loaded.begin(), loaded.end());
  fuzz::requireProperty(loaded == expected, "every value survives a write and a fresh load");
  return 0;
}
