#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/services/cloud/sync_local_document.h"

namespace vandrelle {

// Preferences that a sync run takes as deleted. An import writes the
// preferences its document carries and keeps the others, so a preference
// deleted on the other device would stay here and go back at the next run;
// the run removes it once the import has committed.
//
// Threads: background code only (the sync executor); blocks on the
// preference file.

// The keys of `local`'s content preferences (sync_local_document.h) that the
// preferences of `document`, a full-state document's text, lack; all of
// them when it has none. Throws std::runtime_error for text that is not a
// JSON object.
std::vector<std::string> syncPreferencesMissingFrom(std::string_view document, const LocalSyncDocument& local);

// Removes those of `keys` that are among `local`'s content preferences; the
// others (the engine's own, cached rates) are never taken from a device by
// another one. Throws what the preference store throws.
void removeDroppedSyncPreferences(const std::vector<std::string>& keys, const LocalSyncDocument& local);

}  // namespace vandrelle
