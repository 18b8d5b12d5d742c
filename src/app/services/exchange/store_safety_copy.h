#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/async/task.h"
#include "platform/clock/clock.h"

namespace vandrelle {

// A copy of the whole store taken before an action replaces it, so that the
// action can be undone by restoring the copy.
//
// The copy is the full-state document (DatabaseService::exportToJson) in
// "backups/<kind>-<yyyyMMdd-HHmmss>.json" of the application-support folder,
// the file 0600 in a folder 0700. When the store cannot be exported as a
// document (a row the export refuses), the copy is the store file itself,
// "<kind>-<yyyyMMdd-HHmmss>.sqlite" beside the preference file, made with
// VACUUM INTO, so the very row an action is meant to replace never blocks
// it. Of each kind and form the newest kStoreSafetyCopiesKept stay.
//
// The store file is copied first, behind every job issued before; then
// `replace` (when given) starts while the document is written from that
// file, so the replacement does not wait for the export. Gives the copy's
// path once both have ended; fails with the replacement's error, or, before
// anything is replaced, when no copy could be written (the backups folder
// unusable, the store file not copied).
//
// Threads: any; the work runs off the main loop, and so does `replace`.
constexpr std::size_t kStoreSafetyCopiesKept = 10;

using StoreReplacement = std::function<Task<void>()>;

Task<std::filesystem::path> writeStoreSafetyCopy(std::string kind, StoreReplacement replace = {});

// "20250307-090500": the stamp in the copies' names, which sorts by time.
std::string safetyCopyStamp(LocalDateTime time);

// Removes the oldest "<kind>-*<extension>" files of `folder` beyond the
// newest `keep` (by name, so by stamp); other files stay.
//
// Threads: any (blocks on the file system).
void keepNewestSafetyCopies(const std::filesystem::path& folder, const std::string& kind,
                            const std::string& extension, std::size_t keep);

}  // namespace vandrelle
