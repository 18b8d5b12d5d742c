#include "app/services/ledger/transaction_writes.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "app/database/transactions_table.h"
#include "app/services/ledger/balance_rule.h"
#include "app/services/ledger/linked_holding_timeline.h"
#include "app/services/ledger/record_mappers.h"

namespace vandrelle {
namespace {

// Rows enough that counting how the written accounts' rows compare with the
// store's costs little beside writing them.
constexpr std::size_t kManyRows = 1000;

// Distinct ids in order of first appearance.
class OrderedIds {
 public:
  void add(const std::string& id) {
    if (!contains(id)) ids_.push_back(id);
  }
  // An optional link: none and the empty text link nothing.
  void add(const std::optional<std::string>& id) {
    if (id && !id->empty()) add(*id);
  }
  bool contains(const std::string& id) const { return std::find(ids_.begin(), ids_.end(), id) != ids_.end(); }
  const std::vector<std::string>& ids() const { return ids_; }

 private:
  std::vector<std::string> ids_;
};

// What a write needs to know of the row it replaces or removes.
struct StoredLinks {
  std::string accountId;
  std::optional<std::string> linkedHoldingId;
};

std::optional<StoredLinks> storedLinks(SqlSession& session, const std::string& id) {
  auto row = session.queryOne("SELECT account_id, linked_holding_id FROM transactions WHERE id = ?", {id});
  if (!row) return std::nullopt;
  return StoredLinks{row->text("account_id"), row->optionalText("linked_holding_id")};
}

// The stored links of every row of a write that replaces one, by id: one
// query for the whole write, the ids bound as one JSON list.
std::unordered_map<std::string, StoredLinks> storedLinksOf(SqlSession& session,
                                                           const std::vector<Transaction>& transactions) {
  // Written as text id by id: a JSON array of a large import's ids would
  // cost many times the text it dumps to.
  std::string ids = "[";
  for (const auto& transaction : transactions) {
    if (ids.size() > 1) ids += ',';
    ids += nlohmann::json(transaction.id()).dump();
  }
  ids += ']';
  std::unordered_map<std::string, StoredLinks> links;
  session.forEach(
      "SELECT t.id, t.account_id, t.linked_holding_id FROM json_each(?) AS j JOIN transactions AS t ON t.id = j.value",
      {std::move(ids)}, [&](const SqlRow& row) {
        links.emplace(row.text("id"), StoredLinks{row.text("account_id"), row.optionalText("linked_holding_id")});
      });
  return links;
}

bool accountExists(SqlSession& session, const std::string& id) {
  return session.queryOne("SELECT 1 FROM accounts WHERE id = ?", {id}).has_value();
}

// `required` must exist (the balance rule fails otherwise); `former` are
// accounts that lost a row and are recomputed only while they exist.
void recalculate(SqlSession& session, const OrderedIds& required, const OrderedIds& former,
                 const RateBook& rates, bool manyRows = false) {
  auto accounts = required.ids();
  for (const auto& id : former.ids())
    if (!required.contains(id) && accountExists(session, id)) accounts.push_back(id);
  if (manyRows) return recalculateBalancesOfManyRows(session, accounts, rates);
  recalculateBalances(session, accounts, rates);
}

void rebuildTimelines(SqlSession& session, const OrderedIds& holdings, const RateBook& rates) {
  for (const auto& holdingId : holdings.ids()) rebuildLinkedHoldingTimeline(session, holdingId, rates);
}

// The accounts and holdings a write of many rows changes, gathered row by row.
class WrittenLinks {
 public:
  void add(const Transaction& transaction, const std::optional<StoredLinks>& replaced) {
    if (replaced) {
      if (replaced->accountId != transaction.accountId()) formerAccounts_.add(replaced->accountId);
      holdings_.add(replaced->linkedHoldingId);
    }
    accounts_.add(transaction.accountId());
    holdings_.add(transaction.linkedHoldingId());
  }
  // `manyRows` for a write of rows enough to make one pass over the table worth asking for.
  void recompute(SqlSession& session, const RateBook& rates, bool manyRows = false) const {
    recalculate(session, accounts_, formerAccounts_, rates, manyRows);
    rebuildTimelines(session, holdings_, rates);
  }

 private:
  OrderedIds accounts_, formerAccounts_, holdings_;
};

}  // namespace

void writeTransactions(SqlSession& session, const std::vector<Transaction>& transactions, const RateBook& rates) {
  // Read before any row is written: a later row with the id of an earlier
  // one would find that row's links, whose account and holding the write
  // recomputes anyway.
  const auto stored = storedLinksOf(session, transactions);
  const auto& table = TransactionsTable::instance();
  WrittenLinks written;
  for (const auto& transaction : transactions) {
    const auto found = stored.find(transaction.id());
    written.add(transaction, found == stored.end() ? std::nullopt : std::optional(found->second));
    table.insertOrReplace(session, createTransactionCompanion(transaction));
  }
  written.recompute(session, rates);
}

void writeNewTransactions(SqlSession& session, std::size_t count,
                          const std::function<Transaction(std::size_t)>& transactionAt, const RateBook& rates) {
  const auto& table = TransactionsTable::instance();
  WrittenLinks written;
  for (std::size_t index = 0; index < count; ++index) {
    const Transaction transaction = transactionAt(index);
    written.add(transaction, std::nullopt);
    table.insert(session, createTransactionCompanion(transaction));
  }
  written.recompute(session, rates, count >= kManyRows);
}

void rewriteTransaction(SqlSession& session, const Transaction& transaction, const RateBook& rates) {
  const auto stored = storedLinks(session, transaction.id());
  TransactionsTable::instance().updateById(session, transaction.id(), createTransactionCompanion(transaction));

  OrderedIds accounts, holdings;
  accounts.add(transaction.accountId());
  if (stored) {
    accounts.add(stored->accountId);
    holdings.add(stored->linkedHoldingId);
  }
  holdings.add(transaction.linkedHoldingId());
  recalculateBalances(session, accounts.ids(), rates);
  rebuildTimelines(session, holdings, rates);
}

void removeTransaction(SqlSession& session, const std::string& id, const std::string& accountId,
                       const RateBook& rates) {
  const auto stored = storedLinks(session, id);
  TransactionsTable::instance().deleteById(session, id);

  OrderedIds accounts, formerAccounts, holdings;
  accounts.add(accountId);
  if (stored) {
    formerAccounts.add(stored->accountId);
    holdings.add(stored->linkedHoldingId);
  }
  recalculate(session, accounts, formerAccounts, rates);
  rebuildTimelines(session, holdings, rates);
}

}  // namespace vandrelle
