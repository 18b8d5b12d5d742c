#include "app/services/ledger/account_scan_choice.h"

#include <sqlite3.h>

#include <map>
#include <mutex>
#include <utility>

namespace vandrelle {
namespace {

// The rowids between the table's first and last row: at least its rows, more
// where rows were deleted or replaced. Two lookups at the ends of the table.
constexpr const char* kRowidSpan =
    "SELECT (SELECT max(rowid) FROM transactions) - (SELECT min(rowid) FROM transactions) + 1 AS span";

// Keyed by the store's file and the account, so that two stores of one
// process never mix.
class AccountRowCounts {
 public:
  std::int64_t rowsOf(const std::string& file, const std::string& accountId) {
    std::lock_guard lock(mutex_);
    const auto found = rows_.find({file, accountId});
    return found == rows_.end() ? 0 : found->second;
  }
  void remember(std::string file, std::string accountId, std::int64_t rows) {
    std::lock_guard lock(mutex_);
    rows_[{std::move(file), std::move(accountId)}] = rows;
  }

 private:
  std::mutex mutex_;
  std::map<std::pair<std::string, std::string>, std::int64_t> rows_;  // guarded by mutex_
};

// Never destroyed: a worker still summing while the process exits finds it.
AccountRowCounts& accountRowCounts() {
  static auto* counts = new AccountRowCounts();
  return *counts;
}

std::string storeFileOf(SqlSession& session) {
  const char* file = sqlite3_db_filename(session.handle(), "main");
  return file ? file : "";
}

}  // namespace

AccountScan accountScanFor(SqlSession& session, const std::string& accountId) {
  const auto rows = accountRowCounts().rowsOf(storeFileOf(session), accountId);
  if (rows == 0) return AccountScan::throughIndex;
  const auto span = session.queryOne(kRowidSpan)->optionalInteger("span");
  // From a third of the rows on, one pass over the table is the faster read
  // (measured on stores of 10,000 to 1,000,000 rows).
  return span && rows * 3 >= *span ? AccountScan::wholeTable : AccountScan::throughIndex;
}

void rememberAccountRows(SqlSession& session, const std::string& accountId, std::int64_t rows) {
  accountRowCounts().remember(storeFileOf(session), accountId, rows);
}

}  // namespace vandrelle
