/*
 * Takes a copy of the whole store before a replacement and prunes older copies.
 * writeStoreSafetyCopy runs on the ledger executor. It copies the store file with VACUUM INTO,
 * starts the replacement, and meanwhile exports a full-state document from the copied file through
 * a separate connection. If the document is written, the store file copy is deleted and the JSON
 * becomes the copy. Otherwise the store file copy stays as the copy. Copy names are "<kind>-" plus
 * a fixed-width stamp, which keepNewestSafetyCopies matches exactly and sorts by name to drop the
 * oldest.
 */
#include "app/services/data_exchange/store_safety_copy.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "app/services/app_storage.h"
#include "app/services/ledger/database_service.h"
#include "app/services/ledger/full_state_export.h"
#include "app/services/ledger/ledger_jobs.h"
#include "platform/files/application_support.h"
#include "platform/files/atomic_file.h"
#include "platform/sql/sql_connection.h"

namespace vandrelle {
namespace {

namespace fs = std::filesystem;

constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0600;

// Creates the folder if needed and sets its mode on every call, so an existing folder with wider
// permissions is narrowed too; throws if chmod fails.
fs::path backupsFolder() {
  const auto folder = applicationSupportDirectory() / "backups";
  fs::create_directories(folder);
  if (::chmod(folder.c_str(), kFolderMode) != 0)
    throw std::runtime_error("Cannot restrict the backups folder " + folder.string());
  return folder;
}

// VACUUM INTO refuses an existing file and runs outside any transaction, so
// it goes straight to the connection rather than through a ledger job.
fs::path writeStoreFileCopy(const fs::path& path) {
  fs::remove(path);
  DatabaseService::database()
      .run([target = path.string()](SqlSession& session) { session.execute("VACUUM INTO ?", {target}); })
      .wait();
  // VACUUM INTO creates the file with default permissions, so the mode is narrowed afterwards.
  if (::chmod(path.c_str(), kFileMode) != 0)
    throw std::runtime_error("Cannot restrict the store copy " + path.string());
  return path;
}

// Writes to `document` the full-state document of the store as it was copied
// to `storeFile`, read through a connection of its own so that the live
// store is free meanwhile; false when the export refuses a row or the file
// cannot be written (the store file then stays the copy).
bool writeDocumentFrom(const fs::path& storeFile, const fs::path& document,
                       const std::vector<std::pair<std::string, std::string>>& preferences,
                       LocalDateTime exportedAt) try {
  // A connection of its own whose file locator always points at the copy, not at the live store.
  SqlConnection copy({.locateFile = [storeFile] { return storeFile; }});
  const auto text =
      copy.run([&](SqlSession& session) { return writeFullStateDocument(session, preferences, exportedAt); })
          .wait();
  writeFileAtomically(document, text, kFileMode);
  return true;
} catch (const std::exception&) {
  return false;
}

std::string safetyCopyName(const std::string& kind) { return kind + "-" + safetyCopyStamp(Clock::now()); }

// "<kind>-" + yyyyMMdd-HHmmss + extension, nothing more or less.
bool isSafetyCopyName(std::string_view name, const std::string& kind, const std::string& extension) {
  constexpr std::string_view kStampForm = "dddddddd-dddddd";
  // Checks the exact length first. With kind "pre-sync" and ".json", a match is 8 + 1 + 15 + 5 =
  // 29 characters, so "pre-sync-cloud-…" never fits.
  if (name.size() != kind.size() + 1 + kStampForm.size() + extension.size()) return false;
  if (!name.starts_with(kind + "-") || !name.ends_with(extension)) return false;
  const auto stamp = name.substr(kind.size() + 1, kStampForm.size());
  for (std::size_t i = 0; i < kStampForm.size(); ++i) {
    const bool digit = stamp[i] >= '0' && stamp[i] <= '9';
    // Each 'd' position needs a digit; every other position must equal the form's character, here
    // the '-'.
    if (kStampForm[i] == 'd' ? !digit : stamp[i] != kStampForm[i]) return false;
  }
  return true;
}

}  // namespace

Task<fs::path> writeStoreSafetyCopy(std::string kind, StoreReplacement replace) {
  return ledgerExecutor().run([kind = std::move(kind), replace = std::move(replace)] {
    const auto folder = backupsFolder();
    const auto name = safetyCopyName(kind);
    // Preferences and the export time are read before the store file is copied.
    const auto preferences = AppStorage::getAllPreferences();
    const auto exportedAt = Clock::now();
    const auto storeFile = writeStoreFileCopy(applicationSupportDirectory() / (name + ".sqlite"));
    // The replacement starts only after the store file copy exists; without one, an empty lambda
    // stands in, so the later wait has something to wait on.
    const Task<void> replacing = replace ? replace() : Task<void>::capture([] {});
    auto copy = folder / (name + ".json");
    // On success the .sqlite copy is removed and only JSON copies of the kind are pruned.
    if (writeDocumentFrom(storeFile, copy, preferences, exportedAt)) {
      fs::remove(storeFile);
      keepNewestSafetyCopies(folder, kind, ".json", kStoreSafetyCopiesKept);
    } else {
      copy = storeFile;
      // The fallback copy lives in the application-support folder, so pruning runs there on
      // .sqlite names.
      keepNewestSafetyCopies(storeFile.parent_path(), kind, ".sqlite", kStoreSafetyCopiesKept);
    }
    // Returns only after the replacement task has been waited on.
    replacing.wait();
    return copy;
  });
}

Task<fs::path> restoreBackupDocument(std::string document, RowProgress progress) {
  // Shared, so the replacement never copies a document of many megabytes.
  auto shared = std::make_shared<std::string>(std::move(document));
  return writeStoreSafetyCopy("pre-restore", [shared, progress] {
    return DatabaseService::importFromJson(std::move(*shared), progress);
  });
}

fs::path writeSafetyCopyDocument(const std::string& kind, std::string_view document) {
  const auto folder = backupsFolder();
  auto copy = folder / (safetyCopyName(kind) + ".json");
  // keepNewestSafetyCopies runs only after the write, so a failed write prunes nothing.
  writeFileAtomically(copy, document, kFileMode);
  keepNewestSafetyCopies(folder, kind, ".json", kStoreSafetyCopiesKept);
  return copy;
}

std::string safetyCopyStamp(LocalDateTime time) {
  // Splits the time into a calendar day and the seconds since midnight. For 2025-03-07 09:05:00
  // the fields format as "20250307-090500".
  const auto day = std::chrono::floor<std::chrono::days>(time);
  const std::chrono::year_month_day date{day};
  const std::chrono::hh_mm_ss clock{std::chrono::floor<std::chrono::seconds>(time - day)};
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02u%02u-%02d%02d%02d", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()));
  return text;
}

void keepNewestSafetyCopies(const fs::path& folder, const std::string& kind, const std::string& extension,
                            std::size_t keep) {
  std::vector<fs::path> copies;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const auto name = entry.path().filename().string();
    if (entry.is_regular_file() && isSafetyCopyName(name, kind, extension))
      copies.push_back(entry.path());
  }
  if (copies.size() <= keep) return;
  // Names differ only in their fixed-width stamps, so lexical order is time order and the oldest
  // come first.
  std::sort(copies.begin(), copies.end());
  // With 12 copies and keep 10, indexes 0 and 1 are removed.
  for (std::size_t i = 0; i + keep < copies.size(); ++i) fs::remove(copies[i]);
}

}  // namespace vandrelle
