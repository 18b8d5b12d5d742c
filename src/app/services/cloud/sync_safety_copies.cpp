/*
 * Decides when a sync exchange must keep a copy of what it replaces, writes that copy, and removes
 * every sync copy. holdsUnagreedData compares a side's hash with the agreed one,
 * keepSyncSafetyCopy writes and logs a copy, and removeSyncSafetyCopies clears both kinds from the
 * backups folder.
 */
#include "app/services/cloud/sync_safety_copies.h"

#include <iostream>
#include <stdexcept>
#include <vector>

#include "app/services/data_exchange/store_safety_copy.h"
#include "platform/files/application_support.h"

namespace vandrelle {

bool holdsUnagreedData(const std::string& hash, const std::string& baseHash) {
  // e.g. hash "x" with baseHash "x" gives false, while any hash with "" gives true.
  return baseHash.empty() || hash != baseHash;
}

std::filesystem::path keepSyncSafetyCopy(const std::string& kind, std::string_view document) {
  auto copy = writeSafetyCopyDocument(kind, document);
  std::cerr << "SyncService: Kept a copy of the replaced data in " + copy.string() + "\n";
  return copy;
}

void removeSyncSafetyCopies() {
  namespace fs = std::filesystem;
  const auto folder = applicationSupportDirectory() / "backups";
  if (!fs::is_directory(folder)) return;
  // "pre-sync-" starts both kinds' names ("pre-sync-cloud-" too).
  const std::string start = std::string(kLocalSyncCopyKind) + "-";
  std::vector<fs::path> copies;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const auto name = entry.path().filename().string();
    if (name.starts_with(start) && name.ends_with(".json")) copies.push_back(entry.path());
  }
  // Names are gathered before any removal, so the directory is not changed while it is being
  // iterated; the first failure throws and leaves the later copies.
  for (const auto& copy : copies) {
    std::error_code error;
    fs::remove(copy, error);
    if (error) throw std::runtime_error("Cannot remove " + copy.string() + ": " + error.message());
  }
}

}  // namespace vandrelle
