/*
 * Estimates the full-state document's size from SQL alone. Per table, one query counts the rows
 * and sums the length of every column's stored value, and each row adds its member names and fixed
 * punctuation. The full estimate sums every list in document order.
 */
#include "app/services/cloud/sync_document_size.h"

#include <string>

#include "app/services/ledger/full_state_lists.h"

namespace vandrelle {
namespace {

// `"member":` and the comma or brace after the value.
constexpr std::uint64_t kEstimatedMemberPunctuation = 4;
// A value's quotes, most values being text.
constexpr std::uint64_t kEstimatedValueQuotes = 2;
// A row's braces and the comma before the next.
constexpr std::uint64_t kEstimatedRowPunctuation = 3;

struct DocumentListMeasure {
  std::string sql;
  std::uint64_t bytesPerRow = kEstimatedRowPunctuation;
};

DocumentListMeasure documentListMeasureOf(const TableDefinition& table) {
  DocumentListMeasure measure{.sql = "SELECT COUNT(*) AS n, TOTAL(0", .bytesPerRow = kEstimatedRowPunctuation};
  for (const auto& column : table.columns()) {
    // A null counts as 4, the length of null; TOTAL returns a float, which is read back with
    // real().
    measure.sql += "+IFNULL(LENGTH(\"" + column.name() + "\"),4)";
    // Example: members a and bc give 3 + (1+4+2) + (2+4+2) = 18 bytes per row before the values.
    measure.bytesPerRow += column.getter().size() + kEstimatedMemberPunctuation + kEstimatedValueQuotes;
  }
  measure.sql += ") AS bytes FROM \"" + table.name() + "\"";
  return measure;
}

}  // namespace

std::uint64_t estimateDocumentListBytes(SqlSession& session, std::string_view key, const TableDefinition& table) {
  const auto measure = documentListMeasureOf(table);
  const auto row = session.queryOne(measure.sql).value();
  const auto rows = static_cast<std::uint64_t>(row.integer("n"));
  return key.size() + kEstimatedMemberPunctuation + rows * measure.bytesPerRow +
         static_cast<std::uint64_t>(row.real("bytes"));
}

std::uint64_t estimateFullStateDocumentBytes(SqlSession& session) {
  std::uint64_t bytes = 0;
  forEachListInDocumentOrder([&](const char* key, const TableDefinition& table) {
    bytes += estimateDocumentListBytes(session, key, table);
  });
  return bytes;
}

}  // namespace vandrelle
