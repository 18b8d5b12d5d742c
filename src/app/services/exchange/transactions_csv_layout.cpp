/*
 * Turns transactions into a CSV export with a header row and one row per transaction, oldest
 * first. transactionsCsv sorts its own copy of the list and builds a TransactionRowBuilder that
 * indexes the accounts and holdings by id. It then asks the builder for each row. The builder
 * turns account and linked-holding ids into names, falling back to the raw id when nothing
 * matches. Every row has the header's fifteen cells: eleven from the transaction and four from its
 * linked holding.
 */
#include "app/services/exchange/transactions_csv_layout.h"

#include <algorithm>
#include <map>
#include <string>

#include "platform/clock/iso_date_time.h"
#include "platform/csv/csv_writer.h"

namespace vandrelle {
namespace {

const CsvRow& header() {
  // Built once on first use. The column order must match the cells emitted by row and
  // appendLinkedHolding, so a new column means changing all three.
  static const CsvRow kHeader = {std::string("Date"),
                                 std::string("Description"),
                                 std::string("Original Description"),
                                 std::string("Category"),
                                 std::string("Amount"),
                                 std::string("Type"),
                                 std::string("Currency"),
                                 std::string("Account"),
                                 std::string("Account Type"),
                                 std::string("Tags"),
                                 std::string("Reconciled"),
                                 std::string("Linked Holding Id"),
                                 std::string("Linked Holding Symbol"),
                                 std::string("Linked Holding Name"),
                                 std::string("Linked Holding Account")};
  return kHeader;
}

std::string joinedTags(const std::vector<std::string>& tags) {
  std::string joined;
  for (std::size_t i = 0; i < tags.size(); ++i) {
    // The separator goes only between tags: {"a","b"} gives "a|b", and no tags give an empty cell.
    if (i > 0) joined += '|';
    joined += tags[i];
  }
  return joined;
}

class TransactionRowBuilder {
 public:
  // The maps point into the caller's vectors, so the builder must not outlive them; for a repeated
  // id, emplace keeps the first element.
  TransactionRowBuilder(const std::vector<Account>& accounts, const std::vector<InvestmentHolding>& holdings) {
    for (const auto& account : accounts) accounts_.emplace(account.id(), &account);
    for (const auto& holding : holdings) holdings_.emplace(holding.id(), &holding);
  }

  CsvRow row(const Transaction& transaction) const {
    const Account* account = find(accounts_, transaction.accountId());
    // Eleven cells in header order. An account id with no matching account keeps the id as the
    // account name and "checking" as its type.
    CsvRow row = {toIsoString(transaction.date()),
                  transaction.description(),
                  transaction.originalDescription().value_or(""),
                  transaction.category(),
                  transaction.amount(),
                  std::string(transaction.isIncome() ? "Income" : "Expense"),
                  transaction.currency(),
                  account ? account->name() : transaction.accountId(),
                  account ? account->type() : std::string("checking"),
                  joinedTags(transaction.tags()),
                  std::string(transaction.isReconciled() ? "Yes" : "No")};
    // Always appends four cells, bringing the row to the header's fifteen.
    appendLinkedHolding(transaction.linkedHoldingId(), row);
    return row;
  }

 private:
  template <class T>
  static const T* find(const std::map<std::string, const T*>& lookup, const std::string& id) {
    const auto found = lookup.find(id);
    return found == lookup.end() ? nullptr : found->second;
  }

  void appendLinkedHolding(const std::optional<std::string>& holdingId, CsvRow& row) const {
    row.emplace_back(holdingId.value_or(""));
    // A holding id that matches no holding keeps its id cell, followed by three empty cells.
    const InvestmentHolding* holding = holdingId ? find(holdings_, *holdingId) : nullptr;
    if (!holding) {
      row.insert(row.end(), 3, std::string());
      return;
    }
    const Account* account = find(accounts_, holding->accountId());
    row.emplace_back(holding->symbol());
    row.emplace_back(holding->name());
    // As for transactions, a holding whose account is not found shows the account's id.
    row.emplace_back(account ? account->name() : holding->accountId());
  }

  std::map<std::string, const Account*> accounts_;
  std::map<std::string, const InvestmentHolding*> holdings_;
};

}  // namespace

CsvExport transactionsCsv(std::vector<Transaction> transactions, const std::vector<Account>& accounts,
                          const std::vector<InvestmentHolding>& holdings) {
  // Sorting the by-value copy leaves the caller's vector untouched; the stable sort keeps
  // same-date transactions in the caller's order.
  std::stable_sort(transactions.begin(), transactions.end(),
                   [](const Transaction& a, const Transaction& b) { return a.date() < b.date(); });
  const TransactionRowBuilder builder(accounts, holdings);
  std::vector<CsvRow> rows;
  rows.reserve(transactions.size() + 1);
  rows.push_back(header());
  for (const auto& transaction : transactions) rows.push_back(builder.row(transaction));
  // The count is the number of transactions, excluding the header row.
  return {encodeCsv(rows), static_cast<int>(transactions.size())};
}

}  // namespace vandrelle
