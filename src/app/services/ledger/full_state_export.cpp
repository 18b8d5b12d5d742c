#include "app/services/ledger/full_state_export.h"

#include <atomic>
#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/clock/iso_date_time.h"
#include "platform/text/text_room.h"
#include "app/services/application_preference_key.h"
#include "app/services/ledger/full_state_lists.h"
#include "app/services/ledger/full_state_row_label.h"

namespace vandrelle {
namespace {

using Json = nlohmann::ordered_json;

constexpr int kFormatVersion = 3;

void requireFiniteReals(const Json& row, const TableDefinition& table, std::size_t index) {
  for (auto member = row.begin(); member != row.end(); ++member) {
    if (member->is_number_float() && !std::isfinite(member->get<double>()))
      throw std::runtime_error("Cannot export " + fullStateRowLabel(table, index, row) + ": its " + member.key() +
                               " is not a finite number, which JSON cannot hold");
  }
}

// The member whose text JSON cannot hold (the row's dump just failed on one).
std::string memberWithInvalidText(const Json& row) {
  for (auto member = row.begin(); member != row.end(); ++member) {
    try {
      (void)member->dump();
    } catch (const Json::type_error&) {
      return member.key();
    }
  }
  return "?";
}

// Writes every row of the document straight into its text: one serializer
// for the whole document (making one reads the locale), no text per row.
class DocumentWriter {
 public:
  explicit DocumentWriter(std::string& text)
      : text_(text), serializer_(nlohmann::detail::output_adapter<char>(text), ' ') {}

  void appendRow(const Json& row, const TableDefinition& table, std::size_t index) {
    requireFiniteReals(row, table, index);
    try {
      serializer_.dump(row, false, false, 0);
    } catch (const Json::type_error&) {
      throw std::runtime_error("Cannot export " + fullStateRowLabel(table, index, row) + ": its " +
                               memberWithInvalidText(row) + " is not valid UTF-8 text");
    }
  }

  template <class TableType>
  void appendList(SqlSession& session, const char* key, const TableType& table) {
    text_ += '"';
    text_ += key;
    text_ += "\":[";
    // Row by row as the plain read gives them, so no list is held whole.
    std::size_t index = 0;
    session.forEach(table.statement(TableDefinition::Statement::SelectAll), {}, [&](SqlRow& row) {
      if (index > 0) text_ += ',';
      appendRow(table.toJson(table.map(std::move(row))), table, index++);
    });
    text_ += "],";
  }

 private:
  std::string& text_;
  nlohmann::detail::serializer<Json> serializer_;
};

// The size of the last document written: the next one, most often about as
// large, takes its room at once (in huge pages for a large store) instead
// of growing through copies and a page fault every 4 KB.
std::atomic<std::size_t> lastDocumentBytes{0};

std::size_t expectedDocumentBytes() {
  const auto last = lastDocumentBytes.load();
  return last + last / 8;
}

Json applicationPreferences(const std::vector<std::pair<std::string, std::string>>& preferences) {
  Json object = Json::object();
  for (const auto& [key, value] : preferences)
    if (isApplicationPreferenceKey(key)) object[key] = value;
  return object;
}

}  // namespace

std::string writeFullStateDocument(SqlSession& session,
                                   const std::vector<std::pair<std::string, std::string>>& preferences,
                                   LocalDateTime exportedAt) {
  std::string text;
  reserveTextRoom(text, expectedDocumentBytes());
  text += '{';
  DocumentWriter writer(text);
  // One read transaction: a write of another window or process never lands
  // between two tables.
  session.readTransaction([&] {
    forEachListInDocumentOrder([&](const char* key, const auto& table) { writer.appendList(session, key, table); });
  });
  text += "\"preferences\":" + applicationPreferences(preferences).dump();
  text += ",\"version\":" + std::to_string(kFormatVersion);
  text += ",\"exportedAt\":" + Json(toIsoString(exportedAt)).dump();
  text += '}';
  lastDocumentBytes = text.size();
  return text;
}

}  // namespace vandrelle
