/*
 * Computes, inside the store, per-bucket row fingerprints and row counts for the five tables of
 * the per-table copy, and compares two fingerprint texts bucket by bucket. storedSyncTables runs
 * one store job that tags its connection with a token and opens a read transaction. It reuses the
 * last scan while the token and commit mark match, and otherwise runs one aggregate query per
 * table. changedBuckets then lets a push read only the buckets whose sums moved.
 */
#include "app/services/cloud/sync_table_fingerprints.h"

#include <optional>
#include <stdexcept>

#include "app/database/account_snapshots_table.h"
#include "app/database/accounts_table.h"
#include "app/database/holding_snapshots_table.h"
#include "app/database/investment_holdings_table.h"
#include "app/database/transactions_table.h"
#include "app/services/cloud/sync_cloud_tables.h"
#include "app/services/ledger/database_service.h"
#include "platform/sql/sql_commit_mark.h"
#include "platform/sql/sql_row_fingerprint.h"
#include "platform/uuid/uuid.h"

namespace vandrelle {
namespace {

// `id` first, as row_fingerprints buckets by its first value after the count.
std::string fingerprintQueryOf(const TableDefinition& table) {
  // For a table with columns id, name and type this gives SELECT COUNT(*) AS n,
  // IFNULL(row_fingerprints(256, "id", "name", "type"), '') AS f FROM the table; `id` is skipped
  // in the loop because it is already first, and an empty table gives n 0 and f ''.
  std::string sql = "SELECT COUNT(*) AS n, IFNULL(row_fingerprints(" + std::to_string(kSyncRowBuckets) + ", \"id\"";
  for (const auto& column : table.columns())
    if (column.name() != "id") sql += ", \"" + column.name() + "\"";
  return sql + "), '') AS f FROM \"" + table.name() + "\"";
}


// The connection's own mark: a table of its temporary schema, which a
// connection opened later lacks, so a memo never outlives its connection.
std::string connectionTokenOf(SqlSession& session) {
  // The read comes before any insert, so every later call on the same connection returns the token
  // stored by the first call instead of making a new one.
  session.execute("CREATE TEMP TABLE IF NOT EXISTS sync_fingerprint_connection(token TEXT)");
  if (const auto row = session.queryOne("SELECT token FROM temp.sync_fingerprint_connection")) return row->text("token");
  const auto token = newUuid();
  session.execute("INSERT INTO temp.sync_fingerprint_connection(token) VALUES (?)", {token});
  return token;
}

// The last fingerprints computed, and the connection and commit mark they
// were computed at: while nothing is committed to the store, they hold.
// Threads: SQL worker only.
struct FingerprintMemo {
  std::string connection;
  SqlCommitMark mark;
  StoredSyncTables stored;
};

StoredSyncTables scanSyncTables(SqlSession& session) {
  installRowFingerprints(session);
  const std::pair<const char*, const TableDefinition*> tables[] = {
      {kCloudAccounts, &AccountsTable::instance()},
      {kCloudHoldings, &InvestmentHoldingsTable::instance()},
      {kCloudAccountSnapshots, &AccountSnapshotsTable::instance()},
      {kCloudHoldingSnapshots, &HoldingSnapshotsTable::instance()},
      {kCloudTransactions, &TransactionsTable::instance()}};
  StoredSyncTables stored;
  for (const auto& [remote, table] : tables) {
    const auto row = session.queryOne(fingerprintQueryOf(*table)).value();
    stored.fingerprints[remote] = row.text("f");
    stored.rows[remote] = static_cast<int>(row.integer("n"));
  }
  return stored;
}

}  // namespace

StoredSyncTables storedSyncTables() {
  return DatabaseService::database()
      .run([](SqlSession& session) {
        // There is one memo for the whole process, shared by every call; it keeps only the latest
        // scan, and a different connection token or commit mark replaces it.
        static std::optional<FingerprintMemo> memo;
        const auto connection = connectionTokenOf(session);
        // The mark is read and the tables are scanned in the same read transaction, so the stored
        // fingerprints match the mark kept beside them.
        return session.readTransaction([&] {
          const auto mark = commitMarkOf(session);
          if (memo && memo->connection == connection && memo->mark == mark) return memo->stored;
          memo = FingerprintMemo{connection, mark, scanSyncTables(session)};
          return memo->stored;
        });
      })
      .wait();
}

std::vector<unsigned> changedBuckets(const std::string& now, const std::string& before) {
  const auto sumsNow = bucketFingerprintsOf(now, kSyncRowBuckets);
  std::vector<std::uint64_t> sumsBefore;
  try {
    sumsBefore = bucketFingerprintsOf(before, kSyncRowBuckets);
  } catch (const std::invalid_argument&) {
    sumsBefore.clear();
  }
  std::vector<unsigned> changed;
  // If only bucket 17's sum differs, the result is {17}; two identical readable texts give an
  // empty list.
  for (unsigned bucket = 0; bucket < kSyncRowBuckets; ++bucket)
    if (before.empty() || sumsBefore.empty() || sumsNow[bucket] != sumsBefore[bucket]) changed.push_back(bucket);
  return changed;
}

}  // namespace vandrelle
