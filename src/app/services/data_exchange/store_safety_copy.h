#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/async/row_progress.h"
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

// Replaces the store with the full-state document of a backup
// (DatabaseService::importFromJson) once its "pre-restore" copy is written,
// as writeStoreSafetyCopy does; gives the copy's path. `progress` hears the
// rows stored of the document's rows, from the worker.
//
// Threads: any.
Task<std::filesystem::path> restoreBackupDocument(std::string document, RowProgress progress = {});

// Writes `document`, a full-state document already in hand, as the copy of
// `kind` ("backups/<kind>-<yyyyMMdd-HHmmss>.json", 0600 in 0700, the newest
// kStoreSafetyCopiesKept of the kind kept) and gives its path. Throws, naming
// the path, when the folder or the file cannot be written; nothing is
// pruned then.
//
// Threads: background code (blocks on the file system).
std::filesystem::path writeSafetyCopyDocument(const std::string& kind, std::string_view document);

// "20250307-090500": the stamp in the copies' names, which sorts by time.
std::string safetyCopyStamp(LocalDateTime time);

// Removes the oldest "<kind>-<yyyyMMdd-HHmmss><extension>" files of `folder`
// beyond the newest `keep` (by name, so by stamp). The whole name must fit,
// so a kind that starts another ("pre-sync" of "pre-sync-cloud") never
// counts or prunes the other's copies; other files stay.
//
// Threads: any (blocks on the file system).
void keepNewestSafetyCopies(const std::filesystem::path& folder, const std::string& kind,
                            const std::string& extension, std::size_t keep);

}  // namespace vandrelle
