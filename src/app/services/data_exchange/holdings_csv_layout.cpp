/*
 * Builds the holdings export file: a builder maps account ids to accounts for the name and type
 * columns, positionsOf lists a holding's snapshots in month order, or one position of the holding
 * itself when it has none, and holdingsCsv puts the header row and one row per position of each
 * holding into one encoded text.
 */
#include "app/services/data_exchange/holdings_csv_layout.h"

#include <algorithm>

#include "platform/csv/csv_writer.h"

namespace vandrelle {
namespace {

const CsvRow& header() {
  static const CsvRow kHeader = {std::string("Date"),     std::string("Ticker"),
                                 std::string("Name"),     std::string("Asset Class"),
                                 std::string("Units"),    std::string("Price"),
                                 std::string("Market Value"), std::string("Currency"),
                                 std::string("Appreciation Rate"), std::string("Appreciation Rate Period"),
                                 std::string("Account"),  std::string("Account Type"),
                                 std::string("Source")};
  return kHeader;
}

// What a row takes from a snapshot, or from the holding when it has none.
struct Position {
  std::string month;
  double units;
  double price;
  std::string currency;
  std::string source;
};

class HoldingRowBuilder {
 public:
  explicit HoldingRowBuilder(const std::vector<Account>& accounts) {
    // Holds pointers into the caller's accounts vector, used only while holdingsCsv runs; for a
    // repeated id, emplace keeps the first account.
    for (const auto& account : accounts) accounts_.emplace(account.id(), &account);
  }

  CsvRow row(const InvestmentHolding& holding, const Position& position) const {
    const auto found = accounts_.find(holding.accountId());
    const Account* account = found == accounts_.end() ? nullptr : found->second;
    // The market value is computed as units times price rather than read from the store: 10 units
    // at 25.5 give 255.
    return {position.month,
            holding.symbol(),
            holding.name(),
            holding.assetClass(),
            position.units,
            position.price,
            position.units * position.price,
            position.currency,
            holding.appreciationRate().value_or(0.0),
            holding.appreciationRatePeriod(),
            account ? account->name() : holding.accountId(),
            account ? account->type() : std::string("broker"),
            position.source};
  }

 private:
  std::map<std::string, const Account*> accounts_;
};

std::vector<Position> positionsOf(const InvestmentHolding& holding,
                                  const std::map<std::string, std::vector<DriftHoldingSnapshot>>& snapshotsByHolding,
                                  const std::string& currentMonth) {
  const auto found = snapshotsByHolding.find(holding.id());
  // A holding with an empty snapshot list is treated like one without any.
  if (found == snapshotsByHolding.end() || found->second.empty())
    return {{currentMonth, holding.units(), holding.price(), holding.currency(), "current"}};
  std::vector<Position> positions;
  for (const auto& snapshot : found->second)
    positions.push_back({snapshot.month, snapshot.units, snapshot.pricePerUnit, snapshot.currency, snapshot.source});
  // "yyyy-MM" text sorts in calendar order, and the stable sort keeps the given order of snapshots
  // that share a month.
  std::stable_sort(positions.begin(), positions.end(),
                   [](const Position& a, const Position& b) { return a.month < b.month; });
  return positions;
}

}  // namespace

CsvExport holdingsCsv(const std::vector<InvestmentHolding>& holdings, const std::vector<Account>& accounts,
                      const std::map<std::string, std::vector<DriftHoldingSnapshot>>& snapshotsByHolding,
                      const std::string& currentMonth) {
  const HoldingRowBuilder builder(accounts);
  std::vector<CsvRow> rows = {header()};
  for (const auto& holding : holdings)
    for (const auto& position : positionsOf(holding, snapshotsByHolding, currentMonth))
      rows.push_back(builder.row(holding, position));
  // The count excludes the header row.
  return {encodeCsv(rows), static_cast<int>(rows.size() - 1)};
}

}  // namespace vandrelle
