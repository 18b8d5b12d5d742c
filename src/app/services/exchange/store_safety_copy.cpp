/*
 * Writes a timestamped safety copy of the store. When the JSON export succeeds, the copy is that
 * document, written into a "backups" folder under the application support directory. When the
 * export throws, the copy is a SQLite file made by VACUUM INTO in the support directory itself.
 * Either way, only the newest kStoreSafetyCopiesKept copies of that kind and extension remain
 * afterwards.
 */
#include "app/services/exchange/store_safety_copy.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "app/services/ledger/database_service.h"
#include "app/services/ledger/ledger_jobs.h"
#include "platform/files/application_support.h"
#include "platform/files/atomic_file.h"

namespace vandrelle {
namespace {

namespace fs = std::filesystem;

constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0600;

// Creates the folder when it is missing and restricts it to the owner on every call, throwing when
// the mode cannot be set.
fs::path backupsFolder() {
  const auto folder = applicationSupportDirectory() / "backups";
  fs::create_directories(folder);
  if (::chmod(folder.c_str(), kFolderMode) != 0)
    throw std::runtime_error("Cannot restrict the backups folder " + folder.string());
  return folder;
}

fs::path writeDocumentCopy(const std::string& document, const std::string& kind, const std::string& name) {
  const auto folder = backupsFolder();
  const auto path = folder / (name + ".json");
  // Pruning runs only after the write has succeeded, so a failed write never removes an older
  // copy.
  writeFileAtomically(path, document, kFileMode);
  keepNewestSafetyCopies(folder, kind, ".json", kStoreSafetyCopiesKept);
  return path;
}

// VACUUM INTO refuses an existing file and runs outside any transaction, so
// it goes straight to the connection rather than through a ledger job.
fs::path writeStoreFileCopy(const std::string& kind, const std::string& name) {
  const auto folder = applicationSupportDirectory();
  const auto path = folder / (name + ".sqlite");
  // Two copies of one kind made within the same second share a name, so a leftover file is removed
  // before the vacuum.
  fs::remove(path);
  // wait() blocks until the vacuum has finished, so chmod and pruning see the complete file.
  DatabaseService::database()
      .run([target = path.string()](SqlSession& session) { session.execute("VACUUM INTO ?", {target}); })
      .wait();
  if (::chmod(path.c_str(), kFileMode) != 0)
    throw std::runtime_error("Cannot restrict the store copy " + path.string());
  keepNewestSafetyCopies(folder, kind, ".sqlite", kStoreSafetyCopiesKept);
  return path;
}

}  // namespace

Task<fs::path> writeStoreSafetyCopy(std::string kind) {
  // Names take the form kind-YYYYMMDD-HHMMSS. Any failure of the export falls back to the file
  // copy; a failure of that fallback fails the task.
  return ledgerExecutor().run([kind = std::move(kind)] {
    const auto name = kind + "-" + safetyCopyStamp(Clock::now());
    std::string document;
    try {
      document = DatabaseService::exportToJson().wait();
    } catch (const std::exception&) {
      return writeStoreFileCopy(kind, name);
    }
    return writeDocumentCopy(document, kind, name);
  });
}

std::string safetyCopyStamp(LocalDateTime time) {
  // Splits the time into its day and the whole seconds since midnight, dropping any fraction.
  // Every field is zero-padded, so the names sort in time order.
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
  // Only regular files named kind + "-" with the given extension count, so other kinds in the same
  // folder are never pruned.
  for (const auto& entry : fs::directory_iterator(folder)) {
    const auto name = entry.path().filename().string();
    if (entry.is_regular_file() && name.starts_with(kind + "-") && name.ends_with(extension))
      copies.push_back(entry.path());
  }
  if (copies.size() <= keep) return;
  // With the fixed-width stamp, lexical order is oldest first: with keep 5 and 7 copies, i runs
  // over 0 and 1 and removes the two oldest.
  std::sort(copies.begin(), copies.end());
  for (std::size_t i = 0; i + keep < copies.size(); ++i) fs::remove(copies[i]);
}

}  // namespace vandrelle
