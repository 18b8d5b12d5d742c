#include "app/database/schema_migration.h"

#include <string>

#include "app/database/account_snapshots_table.h"
#include "app/database/asset_price_cache_table.h"
#include "app/database/holding_snapshots_table.h"
#include "app/database/investment_holdings_table.h"
#include "app/database/recurring_transactions_table.h"
#include "app/database/schema.h"
#include "app/database/transactions_table.h"

namespace vandrelle {
namespace {

int storedVersion(SqlSession& session) {
  const auto row = session.queryOne("PRAGMA user_version;");
  return row ? static_cast<int>(std::get<std::int64_t>(row->at(0))) : 0;
}

void createTable(SqlSession& session, const TableDefinition& table) { session.execute(table.createStatement()); }

void addColumn(SqlSession& session, const TableDefinition& table, const char* getter) {
  session.execute("ALTER TABLE \"" + table.name() + "\" ADD COLUMN " + table.column(getter).definition() + ";");
}

void createIndexes(SqlSession& session) {
  for (const auto& statement : indexStatements()) session.execute(statement);
}

void createSnapshotTables(SqlSession& session) {
  createTable(session, AccountSnapshotsTable::instance());
  createTable(session, HoldingSnapshotsTable::instance());
}

// Schema versions 2 and 3 kept both kinds of snapshot in one table.
void moveLegacySnapshots(SqlSession& session) {
  session.execute(
      "INSERT INTO account_snapshots (id, account_id, month, balance, currency, source)\n"
      "SELECT id, account_id, month, amount, currency, 'auto'\n"
      "FROM net_worth_snapshots\n"
      "WHERE account_id IS NOT NULL");
  session.execute(
      "INSERT INTO holding_snapshots (id, holding_id, month, units, price_per_unit, currency, source)\n"
      "SELECT id, holding_id, month, COALESCE(units, 0), COALESCE(price, 0), currency, 'auto'\n"
      "FROM net_worth_snapshots\n"
      "WHERE holding_id IS NOT NULL");
  session.execute("DROP TABLE IF EXISTS \"net_worth_snapshots\";");
}

void writeCurrentVersion(SqlSession& session) {
  session.execute("PRAGMA user_version = " + std::to_string(kSchemaVersion));
}

}  // namespace

void prepareSchema(SqlSession& session) {
  const int stored = storedVersion(session);
  if (stored == kSchemaVersion) return;
  if (stored == 0) {
    // One transaction: a new store costs one disk sync instead of seventeen.
    // Creation only adds what is missing, so after a failure the next start
    // simply runs it again.
    session.transaction([&] {
      createSchema(session);
      writeCurrentVersion(session);
    });
    return;
  }
  upgradeSchema(session, stored);
  writeCurrentVersion(session);
}

void createSchema(SqlSession& session) {
  for (const TableDefinition* table : schemaTables()) createTable(session, *table);
  createIndexes(session);
}

void upgradeSchema(SqlSession& session, int fromVersion) {
  const auto& holdings = InvestmentHoldingsTable::instance();
  if (fromVersion < 2) {
    createSnapshotTables(session);
  } else if (fromVersion == 2 || fromVersion == 3) {
    createSnapshotTables(session);
    moveLegacySnapshots(session);
  }
  if (fromVersion < 5) addColumn(session, holdings, "appreciationRate");
  if (fromVersion < 6) addColumn(session, TransactionsTable::instance(), "linkedHoldingId");
  if (fromVersion < 7) createTable(session, AssetPriceCacheTable::instance());
  if (fromVersion < 8) addColumn(session, holdings, "acquisitionDate");
  if (fromVersion < 9) createIndexes(session);
  if (fromVersion < 10) addColumn(session, RecurringTransactionsTable::instance(), "linkedHoldingId");
  if (fromVersion < 11) addColumn(session, holdings, "appreciationRatePeriod");
}

}  // namespace vandrelle
