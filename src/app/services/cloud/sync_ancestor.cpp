#include "app/services/cloud/sync_ancestor.h"

#include <filesystem>
#include <fstream>

#include "platform/files/application_support.h"
#include "platform/files/atomic_file.h"

namespace vandrelle {
namespace {

namespace fs = std::filesystem;

constexpr mode_t kAncestorFileMode = 0600;

// A user id is a UUID; anything else in it never reaches the file name.
fs::path ancestorFileOf(const std::string& userId) {
  std::string name = "sync-ancestor-";
  for (const char c : userId)
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-') name += c;
  return applicationSupportDirectory() / (name + ".json");
}

std::optional<std::string> storedAncestorHash(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string hash;
  if (!in || !std::getline(in, hash)) return std::nullopt;
  return hash;
}

}  // namespace

void keepSyncAncestor(const std::string& userId, const std::string& hash, std::string_view document) {
  const auto file = ancestorFileOf(userId);
  if (storedAncestorHash(file) == hash) return;
  std::string content;
  content.reserve(hash.size() + 1 + document.size());
  content.append(hash).append(1, '\n').append(document);
  writeFileAtomically(file, content, kAncestorFileMode);
}

std::optional<std::string> readSyncAncestor(const std::string& userId, const std::string& baseHash) {
  if (baseHash.empty()) return std::nullopt;
  const auto file = ancestorFileOf(userId);
  if (storedAncestorHash(file) != baseHash) return std::nullopt;
  try {
    auto content = readWholeFile(file);
    return content.substr(content.find('\n') + 1);
  } catch (const std::runtime_error&) {
    return std::nullopt;  // removed meanwhile: merged as if never agreed, which loses nothing
  }
}

}  // namespace vandrelle
