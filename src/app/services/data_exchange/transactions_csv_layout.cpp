#include "app/services/data_exchange/transactions_csv_layout.h"

#include <algorithm>
#include <map>
#include <string>

#include "platform/clock/iso_date_time.h"
#include "platform/csv/csv_writer.h"

namespace vandrelle {
namespace {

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
  TransactionRowWriter(const std::vector<Account>& accounts, const std::vector<InvestmentHolding>& holdings) {
    for (const auto& account : accounts) accounts_.emplace(account.id(), &account);
    for (const auto& holding : holdings) holdings_.emplace(holding.id(), &holding);
  }

  void write(const Transaction& transaction, CsvWriter& out) const {
    const Account* account = find(accounts_, transaction.accountId());
    out.text(toIsoString(transaction.date()));
    out.text(transaction.description());
    out.text(transaction.originalDescription().value_or(""));
    out.text(transaction.category());
    out.number(transaction.amount());
    out.text(transaction.isIncome() ? "Income" : "Expense");
    out.text(transaction.currency());
    out.text(account ? account->name() : transaction.accountId());
    out.text(account ? account->type() : std::string("checking"));
    out.text(csvJoinedTags(transaction.tags()));
    out.text(transaction.isReconciled() ? "Yes" : "No");
    writeLinkedHolding(transaction.linkedHoldingId(), out);
    out.endRow();
  }

 private:
  template <class T>
  static const T* find(const std::map<std::string, const T*>& lookup, const std::string& id) {
    const auto found = lookup.find(id);
    return found == lookup.end() ? nullptr : found->second;
  }

  void writeLinkedHolding(const std::optional<std::string>& holdingId, CsvWriter& out) const {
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

  std::map<std::string, const Account*> accounts_;
  std::map<std::string, const InvestmentHolding*> holdings_;
};

}  // namespace

CsvExport transactionsCsv(const std::vector<Transaction>& transactions, const std::vector<Account>& accounts,
                          const std::vector<InvestmentHolding>& holdings) {
  // The order is sorted by reference, so no transaction is moved.
  std::vector<const Transaction*> oldestFirst;
  oldestFirst.reserve(transactions.size());
  for (const auto& transaction : transactions) oldestFirst.push_back(&transaction);
  std::stable_sort(oldestFirst.begin(), oldestFirst.end(),
                   [](const Transaction* a, const Transaction* b) { return a->date() < b->date(); });
  CsvWriter out;
  for (const char* name : kHeader) out.text(name);
  out.endRow();
  const TransactionRowWriter writer(accounts, holdings);
  for (const Transaction* transaction : oldestFirst) writer.write(*transaction, out);
  return {out.take(), static_cast<int>(transactions.size())};
}

}  // namespace vandrelle
