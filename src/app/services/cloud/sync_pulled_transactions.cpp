/*
 * Sorts remote transactions as they are read, then writes them. TransactionsToKeep::take holds a
 * row as unknown when its id is neither stored nor deleted here, and as changed when a known row's
 * mark differs from its remote form. storePulledTransactions then adds unknown rows, replaces
 * changed rows whose local copy still matches its mark, and applies announced deletions to rows
 * still as marked. All three steps run in that order on the same marks.rows[kCloudTransactions]
 * map. Local lookups go through storedTransactionsOf in chunks of ids.
 */
#include "app/services/cloud/sync_pulled_transactions.h"

#include <algorithm>
#include <map>

#include "app/services/cloud/sync_cloud_tables.h"
#include "app/services/cloud/sync_service.h"
#include "app/services/ledger/database_service.h"
#include "app/services/ledger/transaction_query.h"
#include "platform/backend/json_writer.h"

namespace vandrelle {
namespace {

using TransactionMarks = std::unordered_map<std::string, std::uint64_t>;

// Bounds the placeholders in one IN list: 1,201 ids make three reads of 500, 500 and 201.
constexpr std::size_t kIdsPerLocalRead = 500;

// The stored transactions of `ids`, by id.
std::map<std::string, Transaction> storedTransactionsOf(const std::vector<std::string>& ids) {
  std::map<std::string, Transaction> stored;
  for (std::size_t start = 0; start < ids.size(); start += kIdsPerLocalRead) {
    const auto end = std::min(ids.size(), start + kIdsPerLocalRead);
    BoundStatement statement{"SELECT * FROM transactions WHERE id IN (", {}};
    for (auto i = start; i < end; ++i) {
      // The first placeholder has no comma, giving "IN (?,?,?)" once the bracket closes.
      statement.sql += i > start ? ",?" : "?";
      statement.params.emplace_back(ids[i]);
    }
    statement.sql += ")";
    auto rows = DatabaseService::database()
                    .run([statement = std::move(statement)](SqlSession& session) {
                      return readTransactions(session, statement);
                    })
                    .wait();
    // emplace keeps the first row if an id repeats.
    for (auto& row : rows) stored.emplace(row.id(), std::move(row));
  }
  return stored;
}

// Whether the stored copy of the row is still as the backend last
// acknowledged or gave it.
bool unchangedHere(const Transaction& stored, const TransactionMarks& marks, const std::string& userId) {
  // A stored row with no mark counts as changed here, so it is neither replaced nor deleted.
  const auto mark = marks.find(stored.id());
  return mark != marks.end() && mark->second == transactionMarkOf(stored, userId);
}

void addUnknown(std::vector<Transaction> unknown, const std::set<std::string>& deletedHere,
                const std::string& userId, TransactionMarks& marks) {
  // The ids are read again: rows may have been stored since the read.
  const auto stored = storedTransactionsOf([&] {
    std::vector<std::string> ids;
    for (const auto& transaction : unknown) ids.push_back(transaction.id());
    return ids;
  }());
  std::vector<Transaction> added;
  for (auto& transaction : unknown)
    if (!stored.contains(transaction.id()) && !deletedHere.contains(transaction.id()) &&
        !marks.contains(transaction.id()))
      added.push_back(std::move(transaction));
  if (added.empty()) return;
  // All new rows go in one write, and marks are set only after it returns.
  DatabaseService::insertTransactions(added).wait();
  for (const auto& transaction : added)
    if (markableRowId(transaction.id())) marks[transaction.id()] = transactionMarkOf(transaction, userId);
}

void replaceChanged(std::vector<Transaction> changed, const std::string& userId, TransactionMarks& marks) {
  std::vector<std::string> ids;
  for (const auto& transaction : changed) ids.push_back(transaction.id());
  const auto stored = storedTransactionsOf(ids);
  std::vector<Transaction> replaced;
  for (auto& transaction : changed) {
    const auto here = stored.find(transaction.id());
    // A changed row with no local copy is skipped, and one edited here keeps this device's version
    // for the push.
    if (here != stored.end() && unchangedHere(here->second, marks, userId)) replaced.push_back(std::move(transaction));
  }
  if (replaced.empty()) return;
  DatabaseService::insertTransactions(replaced).wait();
  for (const auto& transaction : replaced) marks[transaction.id()] = transactionMarkOf(transaction, userId);
}

void deleteAnnounced(const std::vector<SyncRowChange>& deletions, const std::string& userId, TransactionMarks& marks) {
  std::vector<std::string> ids;
  for (const auto& change : deletions)
    if (change.table == kCloudTransactions && change.deleted) ids.push_back(change.id);
  const auto stored = storedTransactionsOf(ids);
  for (const auto& id : ids) {
    const auto here = stored.find(id);
    if (here == stored.end()) {
      // Already gone here, so the id is only marked deleted to keep it out of later pulls.
      if (markableRowId(id)) marks[id] = kDeletedRowMark;
      continue;
    }
    if (!unchangedHere(here->second, marks, userId)) continue;  // changed here: this device's version stays
    // The stored copy supplies the account id that the delete call needs.
    DatabaseService::deleteTransaction(id, here->second.accountId()).wait();
    marks[id] = kDeletedRowMark;
  }
}

}  // namespace

std::set<std::string> storedTransactionIdsAmong(const std::vector<std::string>& ids) {
  std::set<std::string> stored;
  for (const auto& [id, transaction] : storedTransactionsOf(ids)) stored.insert(id);
  return stored;
}

// The mark is taken over the row's JSON text in its backend form, so it compares directly with
// marks of rows the backend gave.
std::uint64_t transactionMarkOf(const Transaction& transaction, const std::string& userId) {
  return syncRowMarkOf(writeJsonText(SyncService::transactionToCloudRow(transaction, userId)));
}

TransactionsToKeep::TransactionsToKeep(std::set<std::string> known, const TransactionMarks* marks, std::string userId)
    : known_(std::move(known)), marks_(marks), userId_(std::move(userId)) {}

void TransactionsToKeep::take(Transaction transaction, RemoteTransactions& kept) const {
  // read counts every row passed in, including the ones dropped.
  ++kept.read;
  if (!known_.contains(transaction.id())) {
    kept.unknown.push_back(std::move(transaction));
    return;
  }
  // Without marks, which is the case for a ledger kept as a document, known rows are never taken
  // as changed.
  if (!marks_) return;
  const auto mark = marks_->find(transaction.id());
  // A row with no mark, or marked deleted, is not compared, so a row deleted here is not revived
  // by a remote copy.
  if (mark == marks_->end() || mark->second == kDeletedRowMark) return;
  if (mark->second != transactionMarkOf(transaction, userId_)) kept.changed.push_back(std::move(transaction));
}

void storePulledTransactions(RemoteTransactions remote, const std::vector<SyncRowChange>& deletions,
                             const std::set<std::string>& deletedHere, const std::string& userId,
                             SyncRowMarks& marks) {
  // operator[] creates the table's map when absent, and the three steps below update it in this
  // order.
  auto& known = marks.rows[kCloudTransactions];
  addUnknown(std::move(remote.unknown), deletedHere, userId, known);
  replaceChanged(std::move(remote.changed), userId, known);
  deleteAnnounced(deletions, userId, known);
}

}  // namespace vandrelle
