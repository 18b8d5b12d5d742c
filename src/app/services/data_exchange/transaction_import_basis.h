#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "app/models/account.h"
#include "app/services/ledger/pending_holding_links.h"
#include "platform/sql/sql_session.h"

namespace vandrelle {

// What reading a transactions file compares its rows with, read from the
// store in one job: the accounts by name, the holdings a link may name, and
// the duplicate key of every stored transaction (csv_import::
// transactionKey, the date as "yyyy-MM-dd").
struct TransactionImportBasis {
  std::vector<Account> accounts;  // name order
  HoldingLinkIndex holdings;
  std::unordered_set<std::string> storedKeys;
};

// Threads: SQL worker only (inside a job).
TransactionImportBasis readTransactionImportBasis(SqlSession& session);

}  // namespace vandrelle
