#include "app/services/ledger/full_state_import.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/text/white_space_trim.h"
#include "app/services/app_storage.h"
#include "app/services/application_preference_key.h"
#include "app/services/ledger/full_state_lists.h"
#include "app/services/ledger/full_state_row_label.h"
#include "app/services/ledger/imported_value_normalizers.h"
#include "app/services/ledger/readable_rows.h"

namespace vandrelle {
namespace {

using Json = nlohmann::ordered_json;
using Preferences = std::vector<std::pair<std::string, std::string>>;

constexpr char kPreferencesMember[] = "preferences";

// ---- The document as a whole ----------------------------------------------

bool holdsStoreContent(const Json& document) {
  bool holds = document.contains(kPreferencesMember);
  forEachListInDocumentOrder([&](const char* key, const auto&) { holds = holds || document.contains(key); });
  return holds;
}

Json decodeDocument(const std::string& text) {
  Json document;
  try {
    document = Json::parse(text);
  } catch (const Json::parse_error& error) {
    throw std::runtime_error(std::string("The backup is not valid JSON: ") + error.what());
  }
  if (!document.is_object())
    throw std::runtime_error(std::string("The backup must be a JSON object, but it is a JSON ") + document.type_name());
  // Emptying the store for a document that is plainly something else would
  // lose everything for nothing.
  if (!holdsStoreContent(document))
    throw std::runtime_error("The backup holds none of the store's tables and no preferences; nothing was restored");
  return document;
}

// The entries to write, after the whole object passed its check.
Preferences preferencesToRestore(const Json& document) {
  const auto found = document.find(kPreferencesMember);
  if (found == document.end()) return {};
  if (!found->is_object())
    throw std::runtime_error(std::string("The backup's preferences must be a JSON object, but they are a JSON ") +
                             found->type_name());
  for (auto entry = found->begin(); entry != found->end(); ++entry) {
    if (!entry->is_string())
      throw std::runtime_error("The backup's preference " + entry.key() + " must be a text, but it is a JSON " +
                               entry->type_name());
  }
  Preferences entries;
  for (auto entry = found->begin(); entry != found->end(); ++entry) {
    if (isApplicationPreferenceKey(entry.key()) && !isSyncStatePreferenceKey(entry.key()))
      entries.emplace_back(entry.key(), entry->get<std::string>());
  }
  return entries;
}

// ---- Rows -------------------------------------------------------------------

const Json* memberOf(const Json& element, const char* key) {
  const auto found = element.find(key);
  return found == element.end() ? nullptr : &*found;
}

// An absent or null member reads as the empty text, any other value as its
// JSON text.
std::string textForm(const Json* value) {
  if (!value || value->is_null()) return "";
  return value->is_string() ? value->get<std::string>() : value->dump();
}

bool isBlankText(const Json& value) {
  return value.is_string() && trimWhiteSpace(value.get_ref<const std::string&>()).empty();
}

// The element as the row type reads it; most tables take it as it is.
const Json& prepared(const Json& element, const TableDefinition&, Json&) { return element; }

const Json& prepared(const Json& element, const AccountsTable&, Json& copy) {
  copy = element;
  copy["type"] = normalizeImportedAccountType(textForm(memberOf(element, "type")));
  return copy;
}

const Json& prepared(const Json& element, const InvestmentHoldingsTable&, Json& copy) {
  copy = element;
  copy["assetClass"] = normalizeImportedAssetClass(textForm(memberOf(element, "assetClass")));
  const Json* period = memberOf(element, "appreciationRatePeriod");
  if (!period || period->is_null() || isBlankText(*period)) copy["appreciationRatePeriod"] = "annual";
  return copy;
}

template <class TableType>
void insertList(SqlSession& session, const Json& document, const char* key, const TableType& table) {
  const Json* list = memberOf(document, key);
  if (!list) return;
  if (!list->is_array())
    throw std::runtime_error(std::string("The backup's ") + key + " must be a JSON array, but it is a JSON " +
                             list->type_name());
  Json copy;
  for (std::size_t index = 0; index < list->size(); ++index) {
    const Json& element = (*list)[index];
    try {
      if (!element.is_object())
        throw std::runtime_error(std::string("a JSON ") + element.type_name() + " where a row object belongs");
      const auto row = table.fromJson(prepared(element, table, copy));
      requireReadableRow(row);
      table.insert(session, row);
    } catch (const std::exception& error) {
      throw std::runtime_error("Cannot restore " + fullStateRowLabel(table, index, element) + ": " + error.what());
    }
  }
}

void emptyTables(SqlSession& session) {
  TransactionsTable::instance().deleteAll(session);
  RecurringTransactionsTable::instance().deleteAll(session);
  InvestmentHoldingsTable::instance().deleteAll(session);
  LinkedAccountsTable::instance().deleteAll(session);
  BudgetsTable::instance().deleteAll(session);
  SavingsGoalsTable::instance().deleteAll(session);
  AccountSnapshotsTable::instance().deleteAll(session);
  HoldingSnapshotsTable::instance().deleteAll(session);
  AssetPriceCacheTable::instance().deleteAll(session);
  AccountsTable::instance().deleteAll(session);
}

// ---- Preferences ------------------------------------------------------------

// The values some keys had before a restore wrote them, to put back when the
// restore fails after all.
class PreferenceRestorePoint {
 public:
  explicit PreferenceRestorePoint(const Preferences& entries) {
    for (const auto& entry : entries) previous_.emplace_back(entry.first, AppStorage::getString(entry.first));
  }

  void restore() const {
    Preferences kept;
    std::vector<Task<void>> writes;
    for (const auto& [key, value] : previous_) {
      if (value) {
        kept.emplace_back(key, *value);
      } else {
        writes.push_back(AppStorage::remove(key));
      }
    }
    writes.push_back(AppStorage::setAllPreferences(kept));
    for (const auto& write : writes) {
      try {
        write.wait();
      } catch (const std::exception&) {
        // Memory holds the old values again at once, and the failed write
        // never put the new ones in the file; a file write failing here fails
        // for the reason the restore already reports, and the store's next
        // write carries these keys.
      }
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> previous_;
};

// One write of the preference store for all entries, or none of them.
std::optional<PreferenceRestorePoint> writePreferences(const Preferences& entries) {
  if (entries.empty()) return std::nullopt;
  PreferenceRestorePoint before(entries);
  try {
    AppStorage::setAllPreferences(entries).wait();
  } catch (const std::exception& error) {
    before.restore();
    throw std::runtime_error(std::string("Cannot write the backup's preferences: ") + error.what());
  }
  return before;
}

}  // namespace

void restoreFullStateDocument(SqlSession& session, const std::string& text) {
  const Json document = decodeDocument(text);
  const Preferences preferences = preferencesToRestore(document);
  std::optional<PreferenceRestorePoint> written;
  try {
    session.transaction([&] {
      emptyTables(session);
      forEachListInRestoreOrder(
          [&](const char* key, const auto& table) { insertList(session, document, key, table); });
      // Last, once every row is in: a failure up to here changes nothing.
      written = writePreferences(preferences);
    });
  } catch (...) {
    if (written) written->restore();  // the commit itself failed
    throw;
  }
}

}  // namespace vandrelle
