// The sync merge's cut of a cloud copy into row texts: it refuses only with
// std::runtime_error; whatever the strict reader reads as a document of
// lists of objects it cuts (unless a list is given twice), each row's text reading to that row; and a
// document merged with itself takes nothing from the other side and adds
// no row.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "app/services/cloud/sync_document_merge.h"
#include "app/services/cloud/sync_document_rows.h"
#include "app/services/ledger/full_state_lists.h"
#include "fuzz/fuzz_check.h"
#include "platform/backend/json_reader.h"

namespace {

using namespace vandrelle;

namespace lists = full_state_lists;

constexpr const char* kFuzzedLists[] = {
    lists::kAccounts,       lists::kTransactions,        lists::kBudgets,           lists::kRecurringTransactions,
    lists::kSavingsGoals,   lists::kLinkedAccounts,      lists::kInvestmentHoldings, lists::kAccountSnapshots,
    lists::kHoldingSnapshots, lists::kAssetPriceCache};

// The text as the strict reader reads it when it is an object whose lists
// are arrays of objects; null otherwise.
nlohmann::json decodedRowsDocument(std::string_view text) {
  nlohmann::json value;
  try {
    value = readJsonText(text);
  } catch (const JsonTextError&) {
    return nullptr;
  }
  if (!value.is_object()) return nullptr;
  for (const char* list : kFuzzedLists) {
    const auto member = value.find(list);
    if (member == value.end()) continue;
    if (!member->is_array()) return nullptr;
    for (const auto& row : *member)
      if (!row.is_object()) return nullptr;
  }
  return value;
}

void checkCutAgainst(const nlohmann::json& decoded, const SyncDocumentRows& cut) {
  for (const auto& [name, rows] : cut.lists) {
    const auto& list = decoded.at(name);
    fuzz::requireProperty(list.is_array() && list.size() == rows.size(), "a list is cut into each of its rows");
    for (std::size_t i = 0; i < rows.size(); ++i)
      fuzz::requireProperty(readJsonText(rows[i].text) == list[i], "a row's text reads to that row");
  }
  if (cut.preferences)
    fuzz::requireProperty(readJsonText(*cut.preferences) == decoded.at("preferences"),
                          "the preferences' text reads to them");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto decoded = decodedRowsDocument(text);
  SyncDocumentRows cut;
  try {
    cut = cutSyncDocumentRows(text);
  } catch (const std::runtime_error& refused) {
    // A list given twice is refused, as the import refuses it; a decoder
    // would have kept only the last.
    const bool givenTwice = std::string_view(refused.what()).ends_with(" twice");
    fuzz::requireProperty(decoded.is_null() || givenTwice, "a document of lists of objects is cut");
    return 0;
  }
  if (decoded.is_null()) return 0;  // structure alone passed; the import reads the rows strictly
  checkCutAgainst(decoded, cut);
  if (cut.lists.empty() && !cut.preferences) return 0;
  SyncDocumentMerge merge;
  try {
    merge = mergeSyncDocuments(text, text, text);
  } catch (const std::runtime_error&) {
    return 0;  // preferences that are not texts, as the import refuses them
  }
  fuzz::requireProperty(merge.takenFromOther == 0 && merge.changedOnBoth == 0, "a document merged with itself is itself");
  const auto merged = readJsonText(merge.document);
  for (const auto& [name, rows] : cut.lists)
    fuzz::requireProperty(merged.at(name).size() <= rows.size(), "a merge with itself adds no row");
  return 0;
}
