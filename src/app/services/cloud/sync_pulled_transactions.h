#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/models/transaction.h"
#include "app/services/cloud/sync_row_marks.h"

namespace vandrelle {

// The remote transactions a pull keeps, and how many it read: of a million
// remote rows most are stored already and unchanged, and only the others
// are held.
struct RemoteTransactions {
  // The store lacks them.
  std::vector<Transaction> unknown;
  // Stored here, and changed on the backend since it acknowledged or gave
  // this device the row.
  std::vector<Transaction> changed;
  int read = 0;
};

// Sorts the remote transactions as they are read.
class TransactionsToKeep {
 public:
  // `known`: the ids stored or deleted here. `marks`: the transactions'
  // marks, when changed rows are to be taken (the ledger is kept table by
  // table), else null.
  TransactionsToKeep(std::set<std::string> known, const std::unordered_map<std::string, std::uint64_t>* marks,
                     std::string userId);
  void take(Transaction transaction, RemoteTransactions& kept) const;

 private:
  std::set<std::string> known_;
  const std::unordered_map<std::string, std::uint64_t>* marks_;
  std::string userId_;
};

// The ids among `ids` that the store holds.
// Threads: background code only (waits for the store).
std::set<std::string> storedTransactionIdsAmong(const std::vector<std::string>& ids);

// The remote form's mark of a transaction.
std::uint64_t transactionMarkOf(const Transaction& transaction, const std::string& userId);

// Writes what the pull keeps of the transactions, each step marking what it
// wrote: the unknown rows not deleted here (`deletedHere`, besides the
// marked rows the store lacks) in one write; the changed rows whose local
// copy is still as marked (a row changed here too keeps this device's
// version, which the push then sends); the announced deletions of rows
// whose local copy is still as marked. Then the marks are those of the
// rows as the backend holds them.
// Threads: background code only (waits for each ledger write).
void storePulledTransactions(RemoteTransactions remote, const std::vector<SyncRowChange>& deletions,
                             const std::set<std::string>& deletedHere, const std::string& userId,
                             SyncRowMarks& marks);

}  // namespace vandrelle
