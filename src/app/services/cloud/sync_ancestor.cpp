/*
 * Keeps two files per user in the application-support folder: the last agreed document behind a
 * hash line, and a growing tab-separated list of rows deleted between agreements. keepSyncAncestor
 * compares the stored hash before writing, and when it replaces a document it first records the
 * rows the old one held and the new one lacks. readSyncAncestor returns the document only when its
 * hash line matches the agreed base hash. agreedOrDeletedRowIds unions the deleted rows with the
 * agreed ones.
 */
#include "app/services/cloud/sync_ancestor.h"

#include <filesystem>
#include <fstream>
#include <iostream>

#include "platform/files/application_support.h"
#include "platform/files/atomic_file.h"

namespace vandrelle {
namespace {

namespace fs = std::filesystem;

constexpr mode_t kAncestorFileMode = 0600;

// A user id is a UUID; anything else in it never reaches the file name.
fs::path userFileOf(const std::string& prefix, const std::string& userId, const char* extension) {
  // Anything but ASCII letters, digits and '-' is dropped, so "ab/../c" becomes "abc" and the name
  // stays inside the folder.
  std::string name = prefix;
  for (const char c : userId)
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-') name += c;
  return applicationSupportDirectory() / (name + extension);
}

fs::path ancestorFileOf(const std::string& userId) { return userFileOf("sync-ancestor-", userId, ".json"); }
fs::path deletedRowsFileOf(const std::string& userId) { return userFileOf("sync-deleted-", userId, ".txt"); }

// The text after the first newline; with no newline, find gives npos, npos + 1 wraps to 0, and the
// whole content is returned.
std::string documentPartOf(const std::string& content) { return content.substr(content.find('\n') + 1); }

// Its text stays out of the log: it holds the user's rows.
std::optional<SyncRowIds> readableRowIdsOf(std::string_view agreed) {
  try {
    return fallbackRowIdsOf(agreed);
  } catch (const std::runtime_error&) {
    std::cerr << "SyncService: The agreed document kept beside the store cannot be read; it tells no deleted rows\n";
    return std::nullopt;
  }
}

// Added to the list, written whole and atomically like the ancestor.
void noteDeletedRows(const std::string& userId, const SyncRowIds& deleted) {
  std::string added;
  for (const auto& [list, ids] : deleted)
    for (const auto& id : ids) added += list + '\t' + id + '\n';
  // With nothing to add the file is left untouched, so no empty list file is created.
  if (added.empty()) return;
  const auto file = deletedRowsFileOf(userId);
  // Appends by rewriting the old list plus the new lines in one atomic write, so an interrupted
  // write leaves either the old list or the new one.
  writeFileAtomically(file, (fs::exists(file) ? readWholeFile(file) : std::string()) + added, kAncestorFileMode);
}

// The rows the earlier agreed document held and the new one lacks.
std::optional<SyncRowIds> rowsDeletedSinceAncestor(const fs::path& ancestor, std::string_view document) {
  // With no earlier document there is nothing to compare, so no deletions are noted.
  if (!fs::exists(ancestor)) return std::nullopt;
  const auto before = readableRowIdsOf(documentPartOf(readWholeFile(ancestor)));
  if (!before) return std::nullopt;
  const auto after = fallbackRowIdsOf(document);
  SyncRowIds deleted;
  for (const auto& [list, ids] : *before) {
    const auto kept = after.find(list);
    for (const auto& id : ids)
      if (kept == after.end() || !kept->second.contains(id)) deleted[list].insert(id);
  }
  return deleted;
}

std::optional<std::string> storedAncestorHash(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string hash;
  // Only the first line is read; an empty or missing file gives none.
  if (!in || !std::getline(in, hash)) return std::nullopt;
  return hash;
}

}  // namespace

void forgetSyncAncestor(const std::string& userId) {
  for (const auto& file : {ancestorFileOf(userId), deletedRowsFileOf(userId)}) {
    std::error_code error;
    // The error_code form of remove reports no error for a file that does not exist, so a user
    // without these files passes.
    fs::remove(file, error);
    if (error) throw std::runtime_error("Cannot remove " + file.string() + ": " + error.message());
  }
}

void keepSyncAncestor(const std::string& userId, const std::string& hash, std::string_view document,
                      const SyncAncestorDeletions* known) {
  const auto file = ancestorFileOf(userId);
  const auto stored = storedAncestorHash(file);
  // The document is already kept; returning here also stops the same deletions being noted twice.
  if (stored == hash) return;
  // The caller's deletions are used only when they were found against the exact document on disk;
  // otherwise both documents are read and compared.
  if (known && stored == known->agreedHash) noteDeletedRows(userId, known->rows);
  else if (const auto deleted = rowsDeletedSinceAncestor(file, document)) noteDeletedRows(userId, *deleted);
  std::string content;
  content.reserve(hash.size() + 1 + document.size());
  // The layout is hash, newline, document; documentPartOf and storedAncestorHash split at the
  // first newline.
  content.append(hash).append(1, '\n').append(document);
  writeFileAtomically(file, content, kAncestorFileMode);
}

std::optional<std::string> readSyncAncestor(const std::string& userId, const std::string& baseHash) {
  // An empty base hash is the state before any agreement, so no file is read.
  if (baseHash.empty()) return std::nullopt;
  const auto file = ancestorFileOf(userId);
  if (storedAncestorHash(file) != baseHash) return std::nullopt;
  try {
    return documentPartOf(readWholeFile(file));
  } catch (const std::runtime_error&) {
    return std::nullopt;  // removed meanwhile: merged as if never agreed, which loses nothing
  }
}

SyncRowIds readSyncDeletedRowIds(const std::string& userId) {
  SyncRowIds deleted;
  std::ifstream in(deletedRowsFileOf(userId), std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    const auto tab = line.find('\t');
    // Lines without a tab are skipped; the id is everything after the first tab.
    if (tab != std::string::npos) deleted[line.substr(0, tab)].insert(line.substr(tab + 1));
  }
  return deleted;
}

SyncRowIds agreedOrDeletedRowIds(const std::string& userId, const std::string& baseHash) {
  auto ids = readSyncDeletedRowIds(userId);
  if (const auto ancestor = readSyncAncestor(userId, baseHash))
    if (auto agreed = readableRowIdsOf(*ancestor))
      for (auto& [list, rows] : *agreed) ids[list].merge(rows);
  return ids;
}

}  // namespace vandrelle
