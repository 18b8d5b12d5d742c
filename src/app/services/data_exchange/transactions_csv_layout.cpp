/*
 * Builds the transactions export as CSV text. The Transaction overload first turns each
 * transaction into a TransactionCsvRow that borrows its texts, with its tags joined into a string
 * the caller holds. The row overload then writes the header, orders the row positions oldest first
 * and streams each row through TransactionRowWriter. That writer finds accounts and holdings by id
 * in maps of pointers into the caller's vectors, so those vectors and every borrowed text must
 * outlive the call.
 */
#include "app/services/data_exchange/transactions_csv_layout.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <string>

#include "platform/clock/iso_date_time.h"
#include "platform/csv/csv_writer.h"

namespace vandrelle {
namespace {

// Written in this order as the first row; TransactionRowWriter::write must emit its cells in the
// same order, fifteen per row, or the columns shift under their names.
constexpr const char* kHeader[] = {
    "Date",
    "Description",
    "Original Description",
    "Category",
    "Amount",
    "Type",
    "Currency",
    "Account",
    "Account Type",
    "Tags",
    "Reconciled",
    "Linked Holding Id",
    "Linked Holding Symbol",
    "Linked Holding Name",
    "Linked Holding Account",
};

// About what a row of the export takes, so the text grows in few steps.
constexpr std::size_t kBytesPerRowGuess = 160;

// Joins with '|' between tags and none at either end: {"a","b"} gives "a|b", one tag gives itself,
// and an empty list gives an empty cell.
std::string csvJoinedTags(const std::vector<std::string>& tags) {
  std::string joined;
  for (std::size_t i = 0; i < tags.size(); ++i) {
    if (i > 0) joined += '|';
    joined += tags[i];
  }
  return joined;
}

// Writes each transaction's cells straight into the file's text: the export
// of a large store builds no row of cells per transaction.
class TransactionRowWriter {
 public:
  // The maps point into `accounts` and `holdings`, so neither vector may be resized or freed while
  // the writer is used; for a duplicate id, emplace keeps the first entry.
  TransactionRowWriter(const std::vector<Account>& accounts, const std::vector<InvestmentHolding>& holdings) {
    for (const auto& account : accounts) accounts_.emplace(account.id(), &account);
    for (const auto& holding : holdings) holdings_.emplace(holding.id(), &holding);
  }

  // An account id that finds no account writes the id itself as the account cell and "checking" as
  // its type.
  void write(const TransactionCsvRow& row, CsvWriter& out) {
    const Account* account = find(accounts_, row.accountId);
    // One buffer serves every row: it is cleared and refilled rather than built anew per
    // transaction.
    date_.clear();
    appendIsoString(date_, row.date);
    out.text(date_);
    out.text(row.description);
    out.text(row.originalDescription);
    out.text(row.category);
    out.number(row.amount);
    out.text(row.isIncome ? "Income" : "Expense");
    out.text(row.currency);
    out.text(account ? std::string_view(account->name()) : row.accountId);
    out.text(account ? std::string_view(account->type()) : std::string_view("checking"));
    out.text(row.tags);
    out.text(row.isReconciled ? "Yes" : "No");
    writeLinkedHolding(row.linkedHoldingId, out);
    out.endRow();
  }

 private:
  // The transparent hash together with std::equal_to<> lets find take a string_view directly,
  // without building a std::string key for each lookup.
  struct IdHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view id) const { return std::hash<std::string_view>{}(id); }
  };
  template <class T>
  using ById = std::unordered_map<std::string, const T*, IdHash, std::equal_to<>>;

  template <class T>
  static const T* find(const ById<T>& lookup, std::string_view id) {
    const auto found = lookup.find(id);
    return found == lookup.end() ? nullptr : found->second;
  }

  // Always writes four cells so the row keeps fifteen columns: the id, empty when there is none,
  // then symbol, name and account name, or three empty cells when the id finds no holding.
  void writeLinkedHolding(const std::optional<std::string_view>& holdingId, CsvWriter& out) const {
    out.text(holdingId.value_or(""));
    const InvestmentHolding* holding = holdingId ? find(holdings_, *holdingId) : nullptr;
    if (!holding) {
      for (int i = 0; i < 3; ++i) out.empty();
      return;
    }
    const Account* account = find(accounts_, holding->accountId());
    out.text(holding->symbol());
    out.text(holding->name());
    out.text(account ? account->name() : holding->accountId());
  }

  ById<Account> accounts_;
  ById<InvestmentHolding> holdings_;
  std::string date_;  // reused by every row
};

// The rows' positions, oldest first, equal dates in the order given.
std::vector<std::uint32_t> oldestFirst(const std::vector<TransactionCsvRow>& rows) {
  std::vector<std::uint32_t> order(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) order[i] = static_cast<std::uint32_t>(i);
  const auto earlier = [&](std::uint32_t a, std::uint32_t b) { return rows[a].date < rows[b].date; };
  // The sort is skipped when the rows are already in date order. stable_sort keeps equal dates in
  // input order, so rows dated 3, 1, 1 give the order 1, 2, 0.
  if (!std::is_sorted(order.begin(), order.end(), earlier)) std::stable_sort(order.begin(), order.end(), earlier);
  return order;
}

}  // namespace

CsvExport transactionsCsv(const std::vector<TransactionCsvRow>& rows, const std::vector<Account>& accounts,
                          const std::vector<InvestmentHolding>& holdings) {
  // Reserves room for the header and every row up front.
  CsvWriter out((rows.size() + 1) * kBytesPerRowGuess);
  for (const char* name : kHeader) out.text(name);
  out.endRow();
  TransactionRowWriter writer(accounts, holdings);
  for (const std::uint32_t index : oldestFirst(rows)) writer.write(rows[index], out);
  // The count is the number of transaction rows, header excluded.
  return {out.take(), static_cast<int>(rows.size())};
}

// `tags` views `joinedTags` and the other texts view `transaction`, so both must outlive the
// returned row.
TransactionCsvRow transactionCsvRow(const Transaction& transaction, std::string& joinedTags) {
  joinedTags = csvJoinedTags(transaction.tags());
  const auto& original = transaction.originalDescription();
  const auto& holdingId = transaction.linkedHoldingId();
  return {.date = transaction.date(),
          .description = transaction.description(),
          .originalDescription = original ? std::string_view(*original) : std::string_view(),
          .category = transaction.category(),
          .amount = transaction.amount(),
          .isIncome = transaction.isIncome(),
          .currency = transaction.currency(),
          .accountId = transaction.accountId(),
          .tags = joinedTags,
          .isReconciled = transaction.isReconciled(),
          .linkedHoldingId = holdingId ? std::optional<std::string_view>(*holdingId) : std::nullopt};
}

CsvExport transactionsCsv(const std::vector<Transaction>& transactions, const std::vector<Account>& accounts,
                          const std::vector<InvestmentHolding>& holdings) {
  // Reserved whole: each row views its own joined tags, which must not move.
  std::vector<std::string> tags(transactions.size());
  std::vector<TransactionCsvRow> rows;
  rows.reserve(transactions.size());
  // Row i borrows from transactions[i] and tags[i]; both live until the call below returns.
  for (std::size_t i = 0; i < transactions.size(); ++i) rows.push_back(transactionCsvRow(transactions[i], tags[i]));
  return transactionsCsv(rows, accounts, holdings);
}

}  // namespace vandrelle
