#pragma once

#include <string_view>

namespace vandrelle {

// Whether a preference key is one of the application's own (preference_keys.h):
// a named key, a savings goal's configuration ("goal_config_<id>") or the sync
// engine's per-user state ("sync_state_<...>"). Every other key of the
// preference store, the backend client's session entries among them, belongs
// to someone else: backups and sync payloads never carry it, restores never
// write it, and resetting the application's settings leaves it alone.
//
// Threads: any.
bool isApplicationPreferenceKey(std::string_view key);

// The sync engine's own per-user keys: they describe what this device last
// agreed with the backend, so a restore keeps this device's values.
bool isSyncStatePreferenceKey(std::string_view key);

}  // namespace vandrelle
