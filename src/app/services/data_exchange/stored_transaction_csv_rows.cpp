/*
 * Reads every stored transaction into export rows in one pass over a fixed SELECT. Each row is
 * first read in place by FastCells. The texts it needs are copied into the caller's TextArena, and
 * the returned rows' views point into that arena. When any cell is not of the kind the fast path
 * expects, the row is read again by rowid through the ledger's own reader and converted by
 * transactionCsvRow. Its texts are then kept in the same arena.
 */
#include "app/services/data_exchange/stored_transaction_csv_rows.h"

#include <cstring>
#include <optional>
#include <string>

#include "app/services/ledger/transaction_query.h"
#include "platform/clock/iso_date_time.h"

namespace vandrelle {
namespace {

// The indexes are the positions of the columns in kSelectCells; the two lists must stay in the
// same order.
enum Column : int {
  kRowId,
  kDate,
  kDescription,
  kOriginalDescription,
  kCategory,
  kAmount,
  kIsIncome,
  kCurrency,
  kAccountId,
  kTags,
  kIsReconciled,
  kLinkedHoldingId,
};

constexpr const char* kSelectCells =
    "SELECT rowid, date, description, original_description, category, amount, is_income, currency, account_id, "
    "tags, is_reconciled, linked_holding_id FROM transactions";

// The stored "a,b" as the export writes it, "a|b".
std::string_view keptTags(std::string_view stored, TextArena& texts) {
  // An empty stored value gives an empty view and takes no room in the arena.
  if (stored.empty()) return {};
  char* kept = texts.room(stored.size());
  // Commas become '|' while copying into arena room, so "a,b" is written as "a|b".
  for (std::size_t i = 0; i < stored.size(); ++i) kept[i] = stored[i] == ',' ? '|' : stored[i];
  return {kept, stored.size()};
}

// The row read in place, or nullopt when one of its values is not of the
// kind the store writes.
class FastCells {
 public:
  FastCells(const SqlRowView& row, TextArena& texts) : row_(row), texts_(texts) {}

  std::optional<TransactionCsvRow> read() {
    const auto date = text(kDate);
    const auto parsed = date ? parseIsoDateTime(*date) : std::nullopt;
    const auto amount = row_.storedNumber(kAmount);
    const auto isIncome = row_.storedNumber(kIsIncome);
    const auto isReconciled = row_.storedNumber(kIsReconciled);
    const auto description = kept(kDescription);
    // A null original description reads as empty text, but any other non-text value makes the fast
    // read fail.
    const auto original = row_.isNull(kOriginalDescription) ? std::optional<std::string_view>("")
                                                            : kept(kOriginalDescription);
    const auto category = kept(kCategory);
    const auto currency = kept(kCurrency);
    const auto accountId = kept(kAccountId);
    const auto tags = text(kTags);
    const bool unlinked = row_.isNull(kLinkedHoldingId);
    // A null holding id means unlinked; a holding id that is present but not text makes the fast
    // read fail.
    const auto holdingId = unlinked ? std::nullopt : kept(kLinkedHoldingId);
    // Any missing value returns nullopt, and the caller then falls back to ledgerRead.
    if (!parsed || !amount || !isIncome || !isReconciled || !description || !original || !category ||
        !currency || !accountId || !tags || (!unlinked && !holdingId))
      return std::nullopt;
    return TransactionCsvRow{.date = *parsed,
                             .description = *description,
                             .originalDescription = *original,
                             .category = *category,
                             .amount = *amount,
                             .isIncome = *isIncome != 0,
                             .currency = *currency,
                             .accountId = *accountId,
                             .tags = keptTags(*tags, texts_),
                             .isReconciled = *isReconciled != 0,
                             .linkedHoldingId = holdingId};
  }

 private:
  std::optional<std::string_view> text(int column) const { return row_.storedText(column); }
  // Copies the text into the arena, the store the returned rows point into.
  std::optional<std::string_view> kept(int column) const {
    const auto stored = text(column);
    return stored ? std::optional(texts_.keep(*stored)) : std::nullopt;
  }

  const SqlRowView& row_;
  TextArena& texts_;
};

// A row the fast read does not take, read as the ledger reads it.
TransactionCsvRow ledgerRead(SqlSession& session, std::int64_t rowId, TextArena& texts) {
  // Runs a second query on the same session while the outer statement is still being stepped;
  // at(0) throws if the row is not found.
  const auto read = readTransactions(session, {"SELECT * FROM transactions WHERE rowid = ?", {rowId}});
  const Transaction& transaction = read.at(0);
  std::string tags;
  // The tags are written into the local string, so they and every other text are kept in the arena
  // before the locals go away.
  TransactionCsvRow row = transactionCsvRow(transaction, tags);
  row.description = texts.keep(row.description);
  row.originalDescription = texts.keep(row.originalDescription);
  row.category = texts.keep(row.category);
  row.currency = texts.keep(row.currency);
  row.accountId = texts.keep(row.accountId);
  row.tags = texts.keep(tags);
  if (row.linkedHoldingId) row.linkedHoldingId = texts.keep(*row.linkedHoldingId);
  return row;
}

}  // namespace

std::vector<TransactionCsvRow> readStoredTransactionCsvRows(SqlSession& session, TextArena& texts) {
  std::vector<TransactionCsvRow> rows;
  // Counted first, from the smallest index: the rows are large to move.
  rows.reserve(static_cast<std::size_t>(session.queryOne("SELECT count(*) AS n FROM transactions")->integer("n")));
  session.forEachView(kSelectCells, {}, [&](const SqlRowView& view) {
    if (auto row = FastCells(view, texts).read()) {
      rows.push_back(*row);
      return;
    }
    // The fallback finds the row again by the rowid cell of the current step.
    rows.push_back(ledgerRead(session, std::get<std::int64_t>(view.value(kRowId)), texts));
  });
  return rows;
}

}  // namespace vandrelle
