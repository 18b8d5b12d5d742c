#include "app/services/cloud/sync_document_merge.h"

#include <stdexcept>
#include <unordered_map>

#include "app/services/ledger/full_state_lists.h"

namespace vandrelle {
namespace {

using nlohmann::json;
using MergeRowsByKey = std::unordered_map<std::string, const json*>;

namespace lists = full_state_lists;

constexpr const char* kMergedLists[] = {
    lists::kAccounts,       lists::kTransactions,       lists::kBudgets,           lists::kRecurringTransactions,
    lists::kSavingsGoals,   lists::kLinkedAccounts,     lists::kInvestmentHoldings, lists::kAccountSnapshots,
    lists::kHoldingSnapshots, lists::kAssetPriceCache};
constexpr char kMergedPreferences[] = "preferences";

std::string mergeKeyText(const json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

// The price cache has no id: a price is one ticker's, of one class, on one day.
std::string mergeRowKey(const std::string& list, const json& row) {
  if (!row.is_object()) throw std::runtime_error("A row of the document's " + list + " is not a JSON object");
  if (list == lists::kAssetPriceCache)
    return mergeKeyText(row.value("ticker", json())) + '\x1f' + mergeKeyText(row.value("assetClass", json())) + '\x1f' +
           mergeKeyText(row.value("date", json()));
  return mergeKeyText(row.value("id", json()));
}

const json& mergedListOf(const json& document, const char* list) {
  static const json kNoRows = json::array();
  if (!document.is_object()) return kNoRows;
  const auto member = document.find(list);
  if (member == document.end()) return kNoRows;
  if (!member->is_array()) throw std::runtime_error(std::string("The document's ") + list + " is not a JSON array");
  return *member;
}

// The first row of each key: a document holding one twice is refused by the
// import anyway.
MergeRowsByKey indexMergeRows(const std::string& list, const json& rows) {
  MergeRowsByKey byKey;
  byKey.reserve(rows.size());
  for (const auto& row : rows) byKey.try_emplace(mergeRowKey(list, row), &row);
  return byKey;
}

const json* mergeRowAt(const MergeRowsByKey& rows, const std::string& key) {
  const auto row = rows.find(key);
  return row == rows.end() ? nullptr : row->second;
}

// The three versions of one row or preference; none where a side lacks it.
struct MergeVersions {
  const json* ancestor;
  const json* local;
  const json* other;
};

enum class MergePick { local, other, none };

// The rule of the merge for one key; `merge` counts what it takes.
MergePick pickMergedVersion(const MergeVersions& v, SyncDocumentMerge& merge) {
  const auto same = [](const json* a, const json* b) { return a && b && *a == *b; };
  if (v.local && v.other) {
    if (*v.local == *v.other || !same(v.ancestor, v.local)) {
      if (*v.local != *v.other && !same(v.ancestor, v.other)) ++merge.changedOnBoth;
      return MergePick::local;
    }
    ++merge.takenFromOther;
    return MergePick::other;
  }
  if (v.local) {
    if (!same(v.ancestor, v.local)) return MergePick::local;  // added, or changed while deleted there
    ++merge.takenFromOther;
    return MergePick::none;
  }
  if (!v.ancestor || !same(v.ancestor, v.other)) {  // added, or changed while deleted here
    ++merge.takenFromOther;
    return MergePick::other;
  }
  return MergePick::none;
}

void noteTouchedTransaction(const json* row, SyncDocumentMerge& merge) {
  if (!row) return;
  if (const auto account = row->find("accountId"); account != row->end() && account->is_string())
    merge.touchedAccounts.insert(account->get<std::string>());
  if (const auto holding = row->find("linkedHoldingId"); holding != row->end() && holding->is_string())
    if (!holding->get_ref<const std::string&>().empty()) merge.touchedLinkedHoldings.insert(holding->get<std::string>());
}

void mergeDocumentList(const char* list, const json& ancestor, const json& local, const json& other,
               SyncDocumentMerge& merge) {
  const auto& localRows = mergedListOf(local, list);
  const auto& otherRows = mergedListOf(other, list);
  const auto ancestors = indexMergeRows(list, mergedListOf(ancestor, list));
  const auto locals = indexMergeRows(list, localRows);
  const auto others = indexMergeRows(list, otherRows);
  const bool transactions = std::string_view(list) == lists::kTransactions;
  auto& merged = merge.document[list] = json::array();
  const auto take = [&](const MergeVersions& versions) {
    if (transactions && !(versions.local && versions.other && *versions.local == *versions.other)) {
      noteTouchedTransaction(versions.local, merge);
      noteTouchedTransaction(versions.other, merge);
    }
    switch (pickMergedVersion(versions, merge)) {
      case MergePick::local: merged.push_back(*versions.local); break;
      case MergePick::other: merged.push_back(*versions.other); break;
      case MergePick::none: break;
    }
  };
  for (const auto& row : localRows) {
    const auto key = mergeRowKey(list, row);
    if (mergeRowAt(locals, key) != &row) continue;  // a second row of the key
    take({mergeRowAt(ancestors, key), &row, mergeRowAt(others, key)});
  }
  for (const auto& row : otherRows) {
    const auto key = mergeRowKey(list, row);
    if (mergeRowAt(locals, key) || mergeRowAt(others, key) != &row) continue;
    take({mergeRowAt(ancestors, key), nullptr, &row});
  }
}

const json& mergePreferencesOf(const json& document) {
  static const json kNone = json::object();
  if (!document.is_object()) return kNone;
  const auto member = document.find(kMergedPreferences);
  return member != document.end() && member->is_object() ? *member : kNone;
}

const json* mergePreferenceAt(const json& object, const std::string& key) {
  const auto member = object.find(key);
  return member == object.end() ? nullptr : &*member;
}

void mergeDocumentPreferences(const json& ancestor, const json& local, const json& other, SyncDocumentMerge& merge) {
  const auto& ancestors = mergePreferencesOf(ancestor);
  const auto& locals = mergePreferencesOf(local);
  const auto& others = mergePreferencesOf(other);
  auto& merged = merge.document[kMergedPreferences] = json::object();
  const auto take = [&](const std::string& key) {
    const MergeVersions versions{mergePreferenceAt(ancestors, key), mergePreferenceAt(locals, key), mergePreferenceAt(others, key)};
    switch (pickMergedVersion(versions, merge)) {
      case MergePick::local: merged[key] = *versions.local; break;
      case MergePick::other: merged[key] = *versions.other; break;
      case MergePick::none: break;
    }
  };
  for (const auto& [key, value] : locals.items()) take(key);
  for (const auto& [key, value] : others.items())
    if (!locals.contains(key)) take(key);
}

// A document that is plainly something else must not pass for one whose
// rows were all deleted.
void requireStoreContent(const json& other) {
  if (other.is_object()) {
    if (other.contains(kMergedPreferences)) return;
    for (const char* list : kMergedLists)
      if (other.contains(list)) return;
  }
  throw std::runtime_error("The cloud copy holds none of the store's tables and no preferences");
}

}  // namespace

SyncDocumentMerge mergeSyncDocuments(const json& ancestor, const json& local, const json& other) {
  requireStoreContent(other);
  SyncDocumentMerge merge{.document = json::object()};
  for (const char* list : kMergedLists) mergeDocumentList(list, ancestor, local, other, merge);
  mergeDocumentPreferences(ancestor, local, other, merge);
  merge.document["version"] = local.is_object() ? local.value("version", json(3)) : json(3);
  return merge;
}

}  // namespace vandrelle
