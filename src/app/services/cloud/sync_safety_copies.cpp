#include "app/services/cloud/sync_safety_copies.h"

#include <iostream>

#include "app/services/data_exchange/store_safety_copy.h"

namespace vandrelle {

bool holdsUnagreedData(const std::string& hash, const std::string& baseHash) {
  return baseHash.empty() || hash != baseHash;
}

std::filesystem::path keepSyncSafetyCopy(const std::string& kind, std::string_view document) {
  auto copy = writeSafetyCopyDocument(kind, document);
  std::cerr << "SyncService: Kept a copy of the replaced data in " + copy.string() + "\n";
  return copy;
}

}  // namespace vandrelle
