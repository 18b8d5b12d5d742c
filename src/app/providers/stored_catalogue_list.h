#pragma once

#include <exception>
#include <functional>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/services/app_storage.h"
#include "app/services/preference_keys.h"
#include "platform/backend/nesting_bounded_json.h"

namespace vandrelle {

// One list of the user's catalogue kept in the preference store as a JSON
// array: the user's categories or asset classes in map form, or the ids of
// the defaults they hid.
//
// A stored text that cannot be read (not JSON, not an array, an element of
// the wrong form) counts as an empty list; the whole list goes, not just the
// bad element. Before a save replaces such a text it is copied to the key
// "<key>_unreadable" and the copy is logged, so the user's list is never lost
// without a trace.
//
// Threads: main loop only (the preference store's reads and writes).
template <class Entry>
class StoredCatalogueList {
 public:
  // Turns one element into an entry; throws when the element has the wrong form.
  using Decode = std::function<Entry(const nlohmann::ordered_json&)>;
  using Encode = std::function<nlohmann::ordered_json(const Entry&)>;

  // `description` names the list in the log ("custom categories").
  StoredCatalogueList(std::string key, std::string description, Decode decode, Encode encode)
      : key_(std::move(key)), description_(std::move(description)), decode_(std::move(decode)),
        encode_(std::move(encode)) {}

  // The stored entries; an unreadable text prints "Failed to load
  // <description>: " and the error to the log, and gives none.
  std::vector<Entry> load() const;
  // The same without printing anything.
  std::vector<Entry> loadQuietly() const;
  // Replaces the stored list (the write is not awaited).
  void save(const std::vector<Entry>& entries) const;

  const std::string& key() const { return key_; }

 private:
  // Throws when the stored text cannot be read.
  std::vector<Entry> decodeStored() const;
  void keepUnreadableText() const;

  std::string key_;
  std::string description_;
  Decode decode_;
  Encode encode_;
};

// Decodes the element of a list of ids: it must be text.
std::string decodeIdElement(const nlohmann::ordered_json& element);
// Requires a JSON object, for the map forms of the catalogue records.
const nlohmann::ordered_json& requireObjectElement(const nlohmann::ordered_json& element);

template <class Entry>
std::vector<Entry> StoredCatalogueList<Entry>::load() const {
  try {
    return decodeStored();
  } catch (const std::exception& error) {
    std::cerr << "Failed to load " << description_ << ": " << error.what() << '\n';
    return {};
  }
}

template <class Entry>
std::vector<Entry> StoredCatalogueList<Entry>::loadQuietly() const {
  try {
    return decodeStored();
  } catch (const std::exception&) {
    return {};
  }
}

template <class Entry>
void StoredCatalogueList<Entry>::save(const std::vector<Entry>& entries) const {
  keepUnreadableText();
  auto array = nlohmann::ordered_json::array();
  for (const auto& entry : entries) array.push_back(encode_(entry));
  AppStorage::setString(key_, array.dump());
}

template <class Entry>
std::vector<Entry> StoredCatalogueList<Entry>::decodeStored() const {
  const std::optional<std::string> stored = AppStorage::getString(key_);
  if (!stored || stored->empty()) return {};
  const auto decoded = parseNestingBoundedJson<nlohmann::ordered_json>(*stored);
  if (!decoded.is_array()) throw std::invalid_argument("the stored " + description_ + " are not a JSON array");
  std::vector<Entry> entries;
  entries.reserve(decoded.size());
  for (const auto& element : decoded) entries.push_back(decode_(element));
  return entries;
}

template <class Entry>
void StoredCatalogueList<Entry>::keepUnreadableText() const {
  try {
    decodeStored();
  } catch (const std::exception& error) {
    const std::string copyKey = key_ + preference_keys::kUnreadableKeySuffix;
    AppStorage::setString(copyKey, *AppStorage::getString(key_));
    std::cerr << "Kept the unreadable " << description_ << " under " << copyKey << " before replacing them: "
              << error.what() << '\n';
  }
}

}  // namespace vandrelle
