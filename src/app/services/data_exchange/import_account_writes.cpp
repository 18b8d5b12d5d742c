#include "app/services/data_exchange/import_account_writes.h"

#include <algorithm>

#include "app/services/ledger/account_writes.h"
#include "platform/text/lower_case.h"

namespace vandrelle {
namespace {

struct StoredImportAccount {
  std::string id;
  std::string type;
};

// The stored accounts by lower-cased name, as the read keys them.
std::unordered_map<std::string, StoredImportAccount> storedAccountsByLowerName(SqlSession& session) {
  std::unordered_map<std::string, StoredImportAccount> accounts;
  // Rows come in name order and insert_or_assign keeps the last, so of names differing only in
  // case the later one in name order is kept, as ImportAccountBook does.
  session.forEach("SELECT id, name, type FROM accounts ORDER BY name", {}, [&](const SqlRow& row) {
    accounts.insert_or_assign(toLowerCase(row.text("name")), StoredImportAccount{row.text("id"), row.text("type")});
  });
  return accounts;
}

bool typeNamedByFile(const CsvTransactionImportResult& result, const std::string& plannedId) {
  const auto& ids = result.accountsWithNamedType;
  return std::find(ids.begin(), ids.end(), plannedId) != ids.end();
}

}  // namespace

std::unordered_map<std::string, std::string> writeImportAccounts(SqlSession& session,
                                                                 const CsvTransactionImportResult& result,
                                                                 const std::string& month) {
  std::unordered_map<std::string, std::string> replaced;
  // With nothing planned the store is not read and no ids are replaced.
  if (result.accountsToCreate.empty()) return replaced;
  const auto stored = storedAccountsByLowerName(session);
  for (const auto& planned : result.accountsToCreate) {
    const auto found = stored.find(toLowerCase(planned.name()));
    if (found == stored.end()) {
      writeNewAccount(session, planned, month);
      continue;
    }
    replaced.emplace(planned.id(), found->second.id);
    if (typeNamedByFile(result, planned.id()) && planned.type() != found->second.type)
      retypeAccount(session, found->second.id, planned.type());
  }
  return replaced;
}

Transaction withStoredAccount(Transaction transaction, const std::unordered_map<std::string, std::string>& replaced) {
  const auto found = replaced.find(transaction.accountId());
  return found == replaced.end() ? transaction : transaction.copyWith({.accountId = found->second});
}

}  // namespace vandrelle
