/*
 * Merges three full-state document texts row by row, decoding rows only where their texts differ.
 * mergeSyncDocuments cuts the texts into rows and refuses an `other` with no content.
 * appendMergedList then writes each of the ten lists into one output string, and mergedPreferences
 * adds the preference object. Rows and preference keys both go through pickMergedVersion, which
 * picks a side per key and bumps the counters of the one SyncDocumentMerge that every step writes
 * into.
 */
#include "app/services/cloud/sync_document_merge.h"

#include <future>
#include <stdexcept>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "app/services/cloud/sync_document_rows.h"
#include "app/services/ledger/full_state_lists.h"
#include "platform/backend/json_reader.h"

namespace vandrelle {
namespace {

using nlohmann::json;
using MergeRowsByKey = std::unordered_map<std::string_view, const SyncDocumentRow*>;

namespace lists = full_state_lists;

// Every one of these is written, in this order, even when no side holds it: a missing list comes
// out as an empty array.
constexpr const char* kMergedLists[] = {
    lists::kAccounts,       lists::kTransactions,       lists::kBudgets,           lists::kRecurringTransactions,
    lists::kSavingsGoals,   lists::kLinkedAccounts,     lists::kInvestmentHoldings, lists::kAccountSnapshots,
    lists::kHoldingSnapshots, lists::kAssetPriceCache};

// One exporter writes an unchanged row byte for byte alike; rows of other
// writers are the same when their values are.
bool sameMergeRow(const SyncDocumentRow& a, const SyncDocumentRow& b) {
  return a.text == b.text || readJsonText(a.text) == readJsonText(b.text);
}

bool sameMergePreference(const json& a, const json& b) { return a == b; }

const std::vector<SyncDocumentRow>& mergedListOf(const SyncDocumentRows& document, const char* list) {
  static const std::vector<SyncDocumentRow> kNoRows;
  const auto member = document.lists.find(list);
  return member == document.lists.end() ? kNoRows : member->second;
}

// The first row of each key: a document holding one twice is refused by the
// import anyway.
MergeRowsByKey indexMergeRows(const std::vector<SyncDocumentRow>& rows) {
  MergeRowsByKey byKey;
  byKey.reserve(rows.size());
  // try_emplace leaves the first pointer in place; keys view the document text or its owned keys,
  // values point into `rows`, which must not change while the index is used.
  for (const auto& row : rows) byKey.try_emplace(row.key, &row);
  return byKey;
}

const SyncDocumentRow* mergeRowAt(const MergeRowsByKey& rows, std::string_view key) {
  const auto row = rows.find(key);
  return row == rows.end() ? nullptr : row->second;
}

enum class MergePick { local, other, none };

// The rule of the merge for one key, given its three versions (null where a
// side lacks it); `merge` counts what it takes.
template <class Version, class Same>
MergePick pickMergedVersion(const Version* ancestor, const Version* local, const Version* other, Same same,
                            SyncDocumentMerge& merge) {
  // A side agrees when it equals the ancestor, that is, it is unchanged; with no ancestor nothing
  // agrees, so any version that exists counts as added or changed.
  const auto agreed = [&](const Version* side) { return ancestor && side && same(*ancestor, *side); };
  if (local && other) {
    const bool alike = same(*local, *other);
    // Local is kept when both match or local changed. Example: ancestor A, local B, other C keeps
    // B and counts one changedOnBoth; ancestor A, local A, other B falls through and takes B.
    if (alike || !agreed(local)) {
      if (!alike && !agreed(other)) ++merge.changedOnBoth;
      return MergePick::local;
    }
    ++merge.takenFromOther;
    return MergePick::other;
  }
  if (local) {
    if (!agreed(local)) return MergePick::local;  // added, or changed while deleted there
    // Local is unchanged and other lacks the key, so the deletion made there wins and counts as
    // taken from other.
    ++merge.takenFromOther;
    return MergePick::none;
  }
  if (!agreed(other)) {  // added, or changed while deleted here
    ++merge.takenFromOther;
    return MergePick::other;
  }
  // Other is unchanged and local lacks the key: the local deletion stands and nothing is counted.
  return MergePick::none;
}

void noteTouchedTransaction(const SyncDocumentRow* row, SyncDocumentMerge& merge) {
  if (!row) return;
  if (const auto account = syncRowMember(row->text, "accountId"); account && account->front() == '"')
    merge.touchedAccounts.insert(decodedSyncString(*account));
  if (const auto holding = syncRowMember(row->text, "linkedHoldingId"); holding && holding->front() == '"')
    if (auto id = decodedSyncString(*holding); !id.empty()) merge.touchedLinkedHoldings.insert(std::move(id));
}

void noteDeletedAgreedRow(const char* list, const SyncDocumentRow& row, SyncDocumentMerge& merge) {
  // Only rows with a string id in a fallback list are recorded, grouped under their list name.
  if (row.idIsText && isSyncFallbackList(list)) merge.deletedAgreedRows[list].emplace(row.key);
}

void appendMergedList(const char* list, const SyncDocumentRows& ancestor, const SyncDocumentRows& local,
                      const SyncDocumentRows& other, SyncDocumentMerge& merge) {
  const auto& localRows = mergedListOf(local, list);
  const auto& otherRows = mergedListOf(other, list);
  const auto ancestors = indexMergeRows(mergedListOf(ancestor, list));
  const auto locals = indexMergeRows(localRows);
  const auto others = indexMergeRows(otherRows);
  const bool transactions = std::string_view(list) == lists::kTransactions;
  auto& text = merge.document;
  // Opens the member `"name":[`; the closing adds a comma, which the preferences member that
  // always follows needs.
  text.append(1, '"').append(list).append("\":[");
  bool first = true;
  const auto take = [&](const SyncDocumentRow* ancestorRow, const SyncDocumentRow* localRow,
                        const SyncDocumentRow* otherRow) {
    // Any transaction not alike on both sides notes the accounts and holdings of both versions, so
    // one present on one side only, added or deleted, also marks them.
    if (transactions && !(localRow && otherRow && sameMergeRow(*localRow, *otherRow))) {
      noteTouchedTransaction(localRow, merge);
      noteTouchedTransaction(otherRow, merge);
    }
    const auto pick = pickMergedVersion(ancestorRow, localRow, otherRow, sameMergeRow, merge);
    if (pick == MergePick::none) {
      // none only arises when the ancestor holds the key, since agreement needs an ancestor, so a
      // dropped row is recorded as deleted.
      if (ancestorRow) noteDeletedAgreedRow(list, *ancestorRow, merge);
      return;
    }
    if (!first) text += ',';
    first = false;
    text += (pick == MergePick::local ? localRow : otherRow)->text;
  };
  // First every local key in local order, with its ancestor and other versions; the index check
  // skips a later duplicate of a key.
  for (const auto& row : localRows)
    if (mergeRowAt(locals, row.key) == &row)  // not a second row of the key
      take(mergeRowAt(ancestors, row.key), &row, mergeRowAt(others, row.key));
  // Then rows that only the other side holds, in its order; keys both sides hold were handled
  // above.
  for (const auto& row : otherRows)
    if (!mergeRowAt(locals, row.key) && mergeRowAt(others, row.key) == &row)
      take(mergeRowAt(ancestors, row.key), nullptr, &row);
  // Keys only the ancestor holds were deleted on both sides: nothing is written or counted, but
  // they are recorded.
  for (const auto& [key, row] : ancestors)
    if (!mergeRowAt(locals, key) && !mergeRowAt(others, key)) noteDeletedAgreedRow(list, *row, merge);
  text += "],";
}

// Preferences that are not an object count as none.
json mergePreferencesOf(const SyncDocumentRows& document) {
  // Missing or non-object preferences become an empty object, so every ancestor key counts as
  // deleted on that side.
  if (!document.preferences) return json::object();
  auto preferences = readJsonText(*document.preferences);
  return preferences.is_object() ? preferences : json::object();
}

const json* mergePreferenceAt(const json& object, const std::string& key) {
  const auto member = object.find(key);
  return member == object.end() ? nullptr : &*member;
}

json mergedPreferences(const SyncDocumentRows& ancestor, const SyncDocumentRows& local, const SyncDocumentRows& other,
                       SyncDocumentMerge& merge) {
  const auto ancestors = mergePreferencesOf(ancestor);
  const auto locals = mergePreferencesOf(local);
  const auto others = mergePreferencesOf(other);
  auto merged = json::object();
  const auto take = [&](const std::string& key) {
    const auto* localValue = mergePreferenceAt(locals, key);
    const auto* otherValue = mergePreferenceAt(others, key);
    switch (pickMergedVersion(mergePreferenceAt(ancestors, key), localValue, otherValue, sameMergePreference, merge)) {
      case MergePick::local: merged[key] = *localValue; break;
      case MergePick::other: merged[key] = *otherValue; break;
      case MergePick::none:
        // Local holds the key and the other side deleted it, so it is listed as dropped from
        // local.
        if (localValue) merge.droppedPreferences.push_back(key);
        break;
    }
  };
  for (const auto& [key, value] : locals.items()) take(key);
  for (const auto& [key, value] : others.items())
    if (!locals.contains(key)) take(key);
  return merged;
}

// A document that is plainly something else must not pass for one whose
// rows were all deleted.
void requireStoreContent(const SyncDocumentRows& other) {
  if (other.preferences || !other.lists.empty()) return;
  throw std::runtime_error("The cloud copy holds none of the store's tables and no preferences");
}

}  // namespace

SyncDocumentMerge mergeSyncDocuments(std::string_view ancestor, std::string_view local, std::string_view other) {
  // Each cut of a large document takes a processor for a while.
  auto ancestorCut = std::async(std::launch::async, [ancestor] { return cutSyncDocumentRows(ancestor); });
  auto localCut = std::async(std::launch::async, [local] { return cutSyncDocumentRows(local); });
  // This thread cuts `other` while the two tasks run; if this cut or the content check throws, the
  // futures still wait for their tasks on destruction, and get() rethrows any error a task threw.
  const auto otherRows = cutSyncDocumentRows(other);
  requireStoreContent(otherRows);
  const auto ancestorRows = ancestorCut.get();
  const auto localRows = localCut.get();
  SyncDocumentMerge merge;
  // Reserves local's size, an eighth of other's and 4096 bytes; the string grows further if the
  // output outgrows it.
  merge.document.reserve(local.size() + other.size() / 8 + 4096);
  merge.document += '{';
  for (const char* list : kMergedLists) appendMergedList(list, ancestorRows, localRows, otherRows, merge);
  merge.document.append("\"preferences\":").append(mergedPreferences(ancestorRows, localRows, otherRows, merge).dump());
  // The version is local's JSON text as it stands, or 3 when local carries none; no exportedAt
  // member is written.
  merge.document.append(",\"version\":").append(localRows.version.value_or("3")).append(1, '}');
  return merge;
}

}  // namespace vandrelle
