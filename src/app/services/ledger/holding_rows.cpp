/*
 * Holds the shared read bodies. Holdings are selected from the holdings table and turned into
 * models one row at a time, while snapshot rows are returned as stored, unmapped. A single holding
 * is looked up by id and comes back empty when no row matches.
 */
#include "app/services/ledger/holding_rows.h"

#include <utility>

#include "app/database/investment_holdings_table.h"
#include "app/services/ledger/holding_mappers.h"

namespace vandrelle {
namespace {

// Takes the rows by value so each one can be moved into its mapper; the result keeps the query's
// order.
std::vector<InvestmentHolding> mapAll(std::vector<DriftInvestmentHolding> rows) {
  std::vector<InvestmentHolding> holdings;
  holdings.reserve(rows.size());
  for (auto& row : rows) holdings.push_back(mapInvestmentHolding(std::move(row)));
  return holdings;
}

}  // namespace

std::vector<InvestmentHolding> readHoldings(SqlSession& session, const std::optional<std::string>& accountId) {
  const auto& table = InvestmentHoldingsTable::instance();
  // The account id is bound as a parameter, never pasted into the SQL text.
  if (accountId) return mapAll(table.select(session, "WHERE account_id = ? ORDER BY name", {*accountId}));
  return mapAll(table.select(session, "ORDER BY name"));
}

std::optional<InvestmentHolding> readHolding(SqlSession& session, const std::string& holdingId) {
  auto row = InvestmentHoldingsTable::instance().selectOne(session, "WHERE id = ?", {holdingId});
  if (!row) return std::nullopt;
  return mapInvestmentHolding(std::move(*row));
}

std::vector<DriftHoldingSnapshot> readHoldingSnapshots(SqlSession& session, const std::string& holdingId) {
  return HoldingSnapshotsTable::instance().select(session, "WHERE holding_id = ? ORDER BY month DESC", {holdingId});
}

std::vector<DriftAccountSnapshot> readAccountSnapshots(SqlSession& session, const std::string& accountId) {
  return AccountSnapshotsTable::instance().select(session, "WHERE account_id = ? ORDER BY month DESC", {accountId});
}

}  // namespace vandrelle
