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

bool tableExists(SqlSession& session, const std::string& table) {
  return session.queryOne("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", {table}).has_value();
}

bool hasColumn(SqlSession& session, const TableDefinition& table, const Column& column) {
  return session.queryOne("SELECT 1 FROM pragma_table_info(?) WHERE name = ?", {table.name(), column.name()})
      .has_value();
}

// A column that is there already was added by an upgrade that an older build
// did not finish (it wrote the version last, outside any transaction).
void addColumn(SqlSession& session, const TableDefinition& table, const char* getter) {
  const Column& column = table.column(getter);
  if (hasColumn(session, table, column)) return;
  session.execute("ALTER TABLE \"" + table.name() + "\" ADD COLUMN " + column.definition() + ";");
}

void createIndexes(SqlSession& session) {
  for (const auto& statement : indexStatements()) session.execute(statement);
}

void createSnapshotTables(SqlSession& session) {
  createTable(session, AccountSnapshotsTable::instance());
  createTable(session, HoldingSnapshotsTable::instance());
}

// Schema versions 2 and 3 kept both kinds of snapshot in one table. An older
// build may have stopped after dropping it, or between the two copies: rows
// already copied are not copied again.
void moveLegacySnapshots(SqlSession& session) {
  if (!tableExists(session, "net_worth_snapshots")) return;
  session.execute(
      "INSERT INTO account_snapshots (id, account_id, month, balance, currency, source)\n"
      "SELECT id, account_id, month, amount, currency, 'auto'\n"
      "FROM net_worth_snapshots\n"
      "WHERE account_id IS NOT NULL AND id NOT IN (SELECT id FROM account_snapshots)");
  session.execute(
      "INSERT INTO holding_snapshots (id, holding_id, month, units, price_per_unit, currency, source)\n"
      "SELECT id, holding_id, month, COALESCE(units, 0), COALESCE(price, 0), currency, 'auto'\n"
      "FROM net_worth_snapshots\n"
      "WHERE holding_id IS NOT NULL AND id NOT IN (SELECT id FROM holding_snapshots)");
  session.execute("DROP TABLE IF EXISTS \"net_worth_snapshots\";");
}

void writeCurrentVersion(SqlSession& session) {
  session.execute("PRAGMA user_version = " + std::to_string(kSchemaVersion));
}

}  // namespace

void prepareSchema(SqlSession& session) {
  if (storedVersion(session) == kSchemaVersion) return;
  // One transaction: a failure or a crash anywhere leaves the file as it was,
  // at its old version, and a new store costs one disk sync instead of
  // seventeen.
  session.transaction([&] {
    // Read again inside the transaction: another process may have brought the
    // file up to date since the first read.
    const int stored = storedVersion(session);
    if (stored == kSchemaVersion) return;
    if (stored == 0) {
      createSchema(session);
    } else {
      upgradeSchema(session, stored);
    }
    writeCurrentVersion(session);
  });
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
