/*
 * Exports the ledger store as a full-state document in one read transaction, and replaces the
 * store with a given document unless it was written since an export. The content hash covers the
 * bytes before the last preferences member, fed through one shared incremental lists hasher. It
 * then covers a sorted JSON object of the content preferences. Both store calls block until their
 * ledger job is done.
 */
#include "app/services/cloud/sync_local_document.h"

#include <map>
#include <stdexcept>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/services/app_storage.h"
#include "app/services/application_preference_key.h"
#include "app/services/cloud/sync_lists_hash.h"
#include "app/services/cloud/sync_payload_hash.h"
#include "app/services/ledger/full_state_export.h"
#include "app/services/ledger/full_state_import.h"
#include "app/services/ledger/ledger_jobs.h"
#include "app/services/ledger/ledger_store.h"
#include "app/services/ledger/store_holds_rows.h"
#include "app/services/preference_keys.h"

namespace vandrelle {
namespace {

using Preferences = std::vector<std::pair<std::string, std::string>>;

// The export writes its lists first and this member right after them; text
// inside a JSON string never holds it, since there every quote is escaped.
constexpr std::string_view kPreferencesMember = "\"preferences\":";

// Sync-state keys and the three cached exchange-rate keys change without a user edit, so they are
// kept out of the hash.
bool changesWithoutTheUser(std::string_view key) {
  namespace keys = preference_keys;
  return isSyncStatePreferenceKey(key) || key == keys::kExchangeRatesCache || key == keys::kExchangeRatesTimestamp ||
         key == keys::kExchangeRatesBase;
}

bool isContentPreferenceKey(std::string_view key) {
  return isApplicationPreferenceKey(key) && !changesWithoutTheUser(key);
}

// The std::map sorts by key and keeps the last value of a repeated key, so the dumped object does
// not depend on stored order.
std::string contentPreferencesText(const Preferences& preferences) {
  std::map<std::string, std::string> sorted;
  for (const auto& [key, value] : preferences)
    if (isContentPreferenceKey(key)) sorted[key] = value;
  return nlohmann::json(sorted).dump();
}

// Keeps stored order and any repeats, unlike the hashed text, under the same filter.
std::vector<std::string> contentPreferenceKeysOf(const Preferences& preferences) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : preferences)
    if (isContentPreferenceKey(key)) keys.push_back(key);
  return keys;
}

// The text is shared so that taking the job's result copies no megabytes.
struct ExportedStore {
  std::shared_ptr<std::string> text;
  Preferences preferences;
  SyncDocumentCounts counts;
  bool holdsRows = false;
  SqlCommitMark mark;
};

// rfind finds the last occurrence, the one the export writes after its lists; the offset returned
// is where the hashed lists end.
std::size_t listsEndOf(const std::string& document) {
  const auto listsEnd = document.rfind(kPreferencesMember);
  if (listsEnd == std::string::npos)
    throw std::runtime_error("The exported document has no preferences member after its lists");
  return listsEnd;
}

// The sorted preference object is added after the lists, and hex gives the digest text.
std::string contentHashAfterLists(PayloadHash listsHash, const Preferences& preferences) {
  return listsHash.add(contentPreferencesText(preferences)).hex();
}

// Successive exports share most of their lists: the sync executor hashes
// only what changed since the last one.
SyncListsHash& exportedListsHash() {
  // A function-local static, so its block records outlive each export; every caller shares it and
  // its mutex serializes them.
  static SyncListsHash hash;
  return hash;
}

}  // namespace

// Hashes the lists from the start without the shared block records, giving the plain hash of the
// same bytes.
std::string syncContentHash(const std::string& document, const Preferences& preferences) {
  return contentHashAfterLists(PayloadHash().add(std::string_view(document).substr(0, listsEndOf(document))),
                               preferences);
}

LocalSyncDocument exportLocalSyncDocument() {
  auto exported = ledgerJobs()
                      .run([](SqlSession& session) {
                        // One read transaction, so the counts and the mark are the document's own even
                        // while another window or process writes.
                        return session.readTransaction([&] {
                          // The preferences are read once and reused for the document, the hash
                          // and the key list, so all three agree.
                          ExportedStore store{.preferences = AppStorage::getAllPreferences()};
                          store.text = std::make_shared<std::string>(
                              writeFullStateDocument(session, store.preferences, Clock::now()));
                          store.counts = countStoredDocumentRows(session);
                          store.holdsRows = storeHoldsRows(session);
                          store.mark = commitMarkOf(session);
                          return store;
                        });
                      })
                      .wait();
  // Hashing runs on the calling thread after the job has returned, so the ledger job is held only
  // for the export itself.
  auto hash = contentHashAfterLists(
      exportedListsHash().hashOf(std::string_view(*exported.text).substr(0, listsEndOf(*exported.text))), exported.preferences);
  return LocalSyncDocument{.text = std::move(exported.text),
                           .hash = std::move(hash),
                           .counts = exported.counts,
                           .holdsRows = exported.holdsRows,
                           .contentPreferenceKeys = contentPreferenceKeysOf(exported.preferences),
                           .exported = exported.mark};
}

// The document moves into a shared pointer the job's lambda holds without copying it; of
// `replaced`, only the commit mark is captured.
bool replaceLocalSyncDocument(std::string document, const LocalSyncDocument& replaced) {
  return ledgerJobs()
      .run([document = std::make_shared<const std::string>(std::move(document)),
            exported = replaced.exported](SqlSession& session) {
        return restoreFullStateDocumentUnlessChangedSince(session, *document, exported);
      })
      .wait();
}

}  // namespace vandrelle
