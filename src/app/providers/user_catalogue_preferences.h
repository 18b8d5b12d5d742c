#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/providers/stored_catalogue_list.h"

namespace vandrelle {

// What the two catalogue notifiers share: the user's entries and the hidden
// default ids in the preference store, and the process-wide list of user
// entries that the catalogue's lookups read (Category::customCategories,
// AssetClass::customAssetClasses). The process-wide list is always replaced
// as a whole, never changed in place.
//
// Threads: main loop only.
template <class Entry>
class UserCataloguePreferences {
 public:
  struct Catalogue {
    std::function<const std::vector<Entry>&()> defaults;
    std::function<std::vector<Entry>()> custom;
    std::function<void(std::vector<Entry>)> setCustom;
  };

  UserCataloguePreferences(Catalogue catalogue, StoredCatalogueList<Entry> entries,
                           StoredCatalogueList<std::string> hiddenIds)
      : catalogue_(std::move(catalogue)), entries_(std::move(entries)), hiddenIds_(std::move(hiddenIds)) {}

  // Reads both lists (an unreadable one is logged and counts as empty), makes
  // the entries that `keep` accepts the process-wide list and gives the
  // visible list.
  std::vector<Entry> load(const std::function<bool(const Entry&)>& keep) const {
    std::vector<Entry> entries = entries_.load();
    const std::vector<std::string> hidden = hiddenIds_.load();
    std::erase_if(entries, [&](const Entry& entry) { return !keep(entry); });
    catalogue_.setCustom(std::move(entries));
    return visibleWith(hidden);
  }

  // The defaults not hidden, then the process-wide list; the hidden ids are
  // read again, quietly (an unreadable list hides nothing).
  std::vector<Entry> visible() const { return visibleWith(hiddenIds_.loadQuietly()); }

  // Appends to the process-wide list and stores it. No check for duplicates.
  void append(const Entry& entry) const {
    std::vector<Entry> entries = catalogue_.custom();
    entries.push_back(entry);
    replaceUserEntries(std::move(entries));
  }

  // Hides the default with this id (stored once however often it is hidden);
  // a user entry that shares a default's id is therefore never removed.
  // Otherwise removes the user entries with this id and stores the list, even
  // when none had it.
  void remove(const std::string& id) const {
    if (isDefaultId(id)) {
      hide(id);
      return;
    }
    std::vector<Entry> entries = catalogue_.custom();
    std::erase_if(entries, [&](const Entry& entry) { return entry.id() == id; });
    replaceUserEntries(std::move(entries));
  }

 private:
  std::vector<Entry> visibleWith(const std::vector<std::string>& hidden) const {
    std::vector<Entry> visible;
    for (const Entry& entry : catalogue_.defaults()) {
      if (std::find(hidden.begin(), hidden.end(), entry.id()) == hidden.end()) visible.push_back(entry);
    }
    const std::vector<Entry> user = catalogue_.custom();
    visible.insert(visible.end(), user.begin(), user.end());
    return visible;
  }

  bool isDefaultId(const std::string& id) const {
    const auto& defaults = catalogue_.defaults();
    return std::any_of(defaults.begin(), defaults.end(), [&](const Entry& entry) { return entry.id() == id; });
  }

  void hide(const std::string& id) const {
    std::vector<std::string> hidden = hiddenIds_.loadQuietly();
    if (std::find(hidden.begin(), hidden.end(), id) != hidden.end()) return;
    hidden.push_back(id);
    hiddenIds_.save(hidden);
  }

  void replaceUserEntries(std::vector<Entry> entries) const {
    catalogue_.setCustom(entries);
    entries_.save(entries);
  }

  Catalogue catalogue_;
  StoredCatalogueList<Entry> entries_;
  StoredCatalogueList<std::string> hiddenIds_;
};

}  // namespace vandrelle
