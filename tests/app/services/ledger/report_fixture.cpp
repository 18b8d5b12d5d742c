/*
 * Implements ReportTest's store helpers. Accounts, transactions and the base currency go through
 * DatabaseService and AppStorage, so their normal side effects apply. Balances, holdings and
 * snapshots are written straight into their tables in a session, so report tests can fix those
 * values exactly and no service step recomputes them. Call setBalance after transaction writes
 * when a balance matters.
 */
#include "tests/app/services/ledger/report_fixture.h"

#include "app/database/holding_snapshots_table.h"
#include "app/database/investment_holdings_table.h"
#include "app/services/app_storage.h"
#include "app/services/ledger/holding_mappers.h"

namespace vandrelle::testkit {

void ReportTest::storeAccount(const std::string& id, const std::string& type, double balance,
                              const std::string& currency) {
  // The account's name is its id, so report rows can be matched by id.
  await(DatabaseService::insertAccount(
      Account({.id = id, .name = id, .type = type, .balance = balance, .currency = currency})));
}

void ReportTest::setBalance(const std::string& accountId, double balance) {
  // A direct UPDATE, so the given balance stays until the next transaction write recomputes it.
  await(DatabaseService::database().run([=](SqlSession& session) {
    session.execute("UPDATE accounts SET balance = ? WHERE id = ?", {balance, accountId});
  }));
}

void ReportTest::storeTransaction(const std::string& id, const std::string& accountId, double amount, bool isIncome,
                                  LocalDateTime date, const std::string& category, const std::string& currency) {
  // Each transaction's description is "Entry " followed by its id.
  await(DatabaseService::insertTransaction(Transaction({.id = id, .accountId = accountId, .amount = amount,
                                                        .date = date, .description = "Entry " + id,
                                                        .category = category, .isIncome = isIncome,
                                                        .currency = currency})));
}

void ReportTest::storeHolding(const InvestmentHolding& holding) {
  // The companion row goes straight into the table, skipping DatabaseService's holding insert and
  // anything that insert does besides storing the row.
  await(DatabaseService::database().run([holding](SqlSession& session) {
    InvestmentHoldingsTable::instance().insert(session, createInvestmentHoldingCompanion(holding));
  }));
}

void ReportTest::storeSnapshot(const std::string& holdingId, const std::string& month, double units, double price,
                               const std::string& source, const std::string& currency) {
  // Ids run "snapshot-1", "snapshot-2" and so on, counted per fixture, so they are unique within a
  // test.
  const auto id = "snapshot-" + std::to_string(++snapshots_);
  await(DatabaseService::database().run([=](SqlSession& session) {
    HoldingSnapshotsTable::instance().insert(
        session, DriftHoldingSnapshot{.id = id, .holdingId = holdingId, .month = month, .units = units,
                                      .pricePerUnit = price, .currency = currency, .source = source});
  }));
}

void ReportTest::useBaseCurrency(const std::string& code) {
  // AppStorage must be initialised before the base currency key can be set.
  await(AppStorage::init());
  await(AppStorage::setString("user_base_currency", code));
}

std::vector<std::pair<std::string, double>> ReportTest::netWorthOf(const std::vector<ReportRow>& rows) {
  std::vector<std::pair<std::string, double>> series;
  // Pairs keep the rows' order.
  for (const auto& row : rows) series.emplace_back(row.at("month").get<std::string>(), row.at("netWorth").get<double>());
  return series;
}

}  // namespace vandrelle::testkit
