/*
 * Finds the content preferences a synced document lacks, and removes those keys from local
 * storage.
 */
#include "app/services/cloud/sync_dropped_preferences.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/services/app_storage.h"
#include "app/services/cloud/sync_document_rows.h"
#include "platform/backend/json_reader.h"

namespace vandrelle {

std::vector<std::string> syncPreferencesMissingFrom(std::string_view document, const LocalSyncDocument& local) {
  const auto member = syncRowMember(document, "preferences");
  // No preferences member, or one that is not an object, counts as every content key missing.
  const auto preferences = member ? readJsonText(*member) : nlohmann::json::object();
  std::vector<std::string> missing;
  for (const auto& key : local.contentPreferenceKeys)
    if (!preferences.is_object() || !preferences.contains(key)) missing.push_back(key);
  return missing;
}

void removeDroppedSyncPreferences(const std::vector<std::string>& keys, const LocalSyncDocument& local) {
  const auto& content = local.contentPreferenceKeys;
  for (const auto& key : keys)
    if (std::find(content.begin(), content.end(), key) != content.end()) AppStorage::remove(key).wait();
}

}  // namespace vandrelle
