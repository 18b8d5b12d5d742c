#include "app/services/ledger/full_state_import.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/backend/json_reader.h"
#include "platform/sql/sql_bulk_fill.h"
#include "platform/text/white_space_trim.h"
#include "app/services/app_storage.h"
#include "app/services/application_preference_key.h"
#include "app/services/ledger/full_state_lists.h"
#include "app/services/ledger/full_state_row_count.h"
#include "app/services/ledger/full_state_row_label.h"
#include "app/services/ledger/imported_value_normalizers.h"
#include "app/services/ledger/json_value_builder.h"
#include "app/services/ledger/ledger_rows_wipe.h"
#include "app/services/ledger/readable_rows.h"

namespace vandrelle {
namespace {

using Json = nlohmann::ordered_json;
using Preferences = std::vector<std::pair<std::string, std::string>>;

constexpr char kImportPreferencesMember[] = "preferences";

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

// Brings an element into the form its row type reads; most tables take it as
// it is.
void prepare(Json&, const TableDefinition&) {}

void prepare(Json& element, const AccountsTable&) {
  element["type"] = normalizeImportedAccountType(textForm(memberOf(element, "type")));
}

void prepare(Json& element, const InvestmentHoldingsTable&) {
  element["assetClass"] = normalizeImportedAssetClass(textForm(memberOf(element, "assetClass")));
  const Json* period = memberOf(element, "appreciationRatePeriod");
  if (!period || period->is_null() || isBlankText(*period)) element["appreciationRatePeriod"] = "annual";
}

template <class TableType>
void insertElement(SqlSession& session, const TableType& table, Json element, std::size_t index) {
  try {
    if (!element.is_object())
      throw std::runtime_error(std::string("a JSON ") + element.type_name() + " where a row object belongs");
    prepare(element, table);  // keeps the key members the label names
    const auto row = table.fromJson(element);
    requireReadableRow(row);
    table.insert(session, row);
  } catch (const std::exception& error) {
    throw std::runtime_error("Cannot restore " + fullStateRowLabel(table, index, element) + ": " + error.what());
  }
}

// A restore replaces the price cache too: the document carries its own.
void emptyTables(SqlSession& session) {
  deleteLedgerRows(session);
  AssetPriceCacheTable::instance().deleteAll(session);
}

// ---- Preferences ------------------------------------------------------------

// The entries to write, once the whole object passed its check.
Preferences preferencesToRestore(const Json& value) {
  if (!value.is_object())
    throw std::runtime_error(std::string("The backup's preferences must be a JSON object, but they are a JSON ") +
                             value.type_name());
  for (auto entry = value.begin(); entry != value.end(); ++entry) {
    if (!entry->is_string())
      throw std::runtime_error("The backup's preference " + entry.key() + " must be a text, but it is a JSON " +
                               entry->type_name());
  }
  Preferences entries;
  for (auto entry = value.begin(); entry != value.end(); ++entry) {
    if (isApplicationPreferenceKey(entry.key()) && !isSyncStatePreferenceKey(entry.key()))
      entries.emplace_back(entry.key(), entry->get<std::string>());
  }
  return entries;
}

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

// ---- The document, read as a stream ---------------------------------------

// Takes the document's events as the parser meets them and stores each row
// as soon as its object is complete, so the document is never held decoded
// as a whole: a store's worth of rows costs one row of memory at a time. The
// lists go in as they come; errors throw out of the parse.
class DocumentReader final : public nlohmann::json_sax<Json> {
 public:
  DocumentReader(SqlSession& session, const RowProgress& progress, std::size_t rows)
      : progress_(progress), rows_(rows) {
    forEachListInDocumentOrder([&](const char* key, const auto& table) {
      inserters_[key] = [&session, &table](Json element, std::size_t index) {
        insertElement(session, table, std::move(element), index);
      };
    });
    progress_.report(0, rows_);
  }

  // Throws unless the document held a list or preferences.
  void requireStoreContent() const {
    // Emptying the store for a document that is plainly something else would
    // lose everything for nothing.
    if (!heldContent_)
      throw std::runtime_error("The backup holds none of the store's tables and no preferences; nothing was restored");
  }
  const Preferences& preferences() const { return preferences_; }

  bool null() override { return scalar(nullptr); }
  bool boolean(bool value) override { return scalar(value); }
  bool number_integer(number_integer_t value) override { return scalar(value); }
  bool number_unsigned(number_unsigned_t value) override { return scalar(value); }
  bool number_float(number_float_t value, const string_t&) override { return scalar(value); }
  bool string(string_t& value) override { return scalar(std::move(value)); }
  bool binary(binary_t&) override { return scalar(Json::binary({})); }

  bool start_object(std::size_t) override {
    enterContainer();
    if (builder_.building() || level_ != Level::Start) return openValue(Json::object());
    level_ = Level::Document;
    return true;
  }
  bool start_array(std::size_t) override {
    enterContainer();
    if (!builder_.building() && level_ == Level::Document && list_) {
      level_ = Level::List;
      index_ = 0;
      return true;
    }
    return openValue(Json::array());
  }
  bool end_object() override {
    --depth_;
    if (builder_.building()) return closeValue();
    level_ = Level::Start;  // the document is complete
    return true;
  }
  bool end_array() override {
    --depth_;
    if (builder_.building()) return closeValue();
    level_ = Level::Document;  // the list is complete
    return true;
  }
  bool key(string_t& name) override {
    if (builder_.building()) {
      builder_.key(std::move(name));
      return true;
    }
    beginMember(name);
    return true;
  }
  // The user reads one sentence; the log keeps where the text broke, but not
  // the parser's words, which quote the document (a pulled one is private).
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
    std::cerr << "Full-state import: the document is not JSON from byte " << position << " on\n";
    throw std::runtime_error("The backup is not valid JSON.");
  }

 private:
  enum class Level { Start, Document, List };

  // Copying, writing and comparing a row recurse once per level of its
  // values, so a deep one would overflow the worker's stack.
  void enterContainer() {
    if (++depth_ > kMaxJsonNesting)
      throw std::runtime_error("The backup is not valid JSON: its values nest deeper than " +
                               std::to_string(kMaxJsonNesting) + " levels");
  }

  void beginMember(const std::string& name) {
    member_ = name;
    const auto inserter = inserters_.find(name);
    list_ = inserter == inserters_.end() ? nullptr : &inserter->second;
    const bool isContent = list_ || name == kImportPreferencesMember;
    if (isContent && !seenMembers_.insert(name).second)
      throw std::runtime_error("The backup holds its " + name + " twice");
    heldContent_ = heldContent_ || isContent;
  }

  bool scalar(Json value) {
    if (builder_.building()) {
      builder_.add(std::move(value));
      return true;
    }
    complete(std::move(value));
    return true;
  }
  bool openValue(Json container) {
    if (!builder_.building() && level_ == Level::Start) throwNotAnObject(container);
    builder_.open(std::move(container));
    return true;
  }
  bool closeValue() {
    if (builder_.close()) complete(builder_.take());
    return true;
  }
  [[noreturn]] static void throwNotAnObject(const Json& value) {
    throw std::runtime_error(std::string("The backup must be a JSON object, but it is a JSON ") + value.type_name());
  }

  // A whole value: a row of the open list, or a member of the document.
  void complete(Json value) {
    if (level_ == Level::Start) throwNotAnObject(value);
    if (level_ == Level::List) {
      (*list_)(std::move(value), index_++);
      ++stored_;
      progress_.report(stored_, std::max(rows_, stored_));
    } else if (list_) {
      throw std::runtime_error("The backup's " + member_ + " must be a JSON array, but it is a JSON " +
                               value.type_name());
    } else if (member_ == kImportPreferencesMember) {
      preferences_ = preferencesToRestore(value);
    }
    // Any other member ("version", "exportedAt", ...) is never read.
  }

  using Inserter = std::function<void(Json, std::size_t)>;
  std::map<std::string, Inserter, std::less<>> inserters_;
  JsonValueBuilder builder_;
  Level level_ = Level::Start;
  std::string member_;
  const Inserter* list_ = nullptr;  // the member's list, when it names one
  std::size_t index_ = 0;           // of the next row in the list
  std::size_t depth_ = 0;           // of open arrays and objects, the document's own included
  std::set<std::string> seenMembers_;
  bool heldContent_ = false;
  Preferences preferences_;
  const RowProgress& progress_;
  const std::size_t rows_;  // counted before the first
  std::size_t stored_ = 0;
};

}  // namespace

namespace {

// The restore's one transaction, once `proceed` agrees: it is asked under
// the write lock, so no other connection commits between its answer and
// the replacement.
bool restoreWhen(SqlSession& session, const std::string& text, const std::function<bool()>& proceed,
                 const RowProgress& progress) {
  std::optional<PreferenceRestorePoint> written;
  // Counted before the write lock is taken, and only for a listener.
  const std::size_t rows = progress.hasListener() ? countFullStateRows(text) : 0;
  try {
    return session.transaction([&] {
      if (!proceed()) return false;
      DocumentReader reader(session, progress, rows);
      fillInBulk(session, [&] {
        emptyTables(session);
        Json::sax_parse(text, &reader);
      });
      reader.requireStoreContent();
      // Last, once every row is in: a failure up to here changes nothing.
      written = writePreferences(reader.preferences());
      return true;
    });
  } catch (...) {
    if (written) written->restore();  // the commit itself failed
    throw;
  }
}

}  // namespace

void restoreFullStateDocument(SqlSession& session, const std::string& text, const RowProgress& progress) {
  restoreWhen(session, text, [] { return true; }, progress);
}

bool restoreFullStateDocumentUnlessChangedSince(SqlSession& session, const std::string& text,
                                                SqlCommitMark exported) {
  return restoreWhen(session, text, [&] { return commitMarkOf(session) == exported; }, {});
}

}  // namespace vandrelle
