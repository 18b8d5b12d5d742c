/*
 * Reads and writes one user's sync agreement through the application's preference store, with one
 * key for the base hash and one for the stamp.
 */
#include "app/services/cloud/sync_agreement.h"

#include <vector>

#include "app/services/app_storage.h"
#include "app/services/preference_keys.h"
#include "platform/clock/iso_date_time.h"

namespace vandrelle {

SyncAgreement readSyncAgreement(const std::string& userId) {
  const auto stamp = AppStorage::getString(preference_keys::syncStateLastStampKey(userId));
  return SyncAgreement{
      .baseHash = AppStorage::getString(preference_keys::syncStateBaseHashKey(userId)).value_or(""),
      .lastStamp = stamp ? parseIsoDateTime(*stamp) : std::nullopt};
}

void storeSyncAgreement(const std::string& userId, const std::string& baseHash, LocalDateTime stamp) {
  std::vector<Task<void>> writes;
  const auto write = [&](const std::string& key, const std::string& value) {
    // An unchanged value is not written at all; every needed write is started before any of them
    // is waited on.
    if (AppStorage::getString(key) != value) writes.push_back(AppStorage::setString(key, value));
  };
  write(preference_keys::syncStateBaseHashKey(userId), baseHash);
  write(preference_keys::syncStateLastStampKey(userId), toIsoString(stamp));
  // Waits in order, base hash first; if its wait throws, the stamp's write is never waited on.
  for (const auto& written : writes) written.wait();
}

}  // namespace vandrelle
