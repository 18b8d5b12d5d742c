/*
 * Merges the rows of one holdings file into the store as a single run: the constructor indexes the
 * stored accounts and holdings by lower-cased name and symbol, loadStoredSnapshots indexes their
 * stored month snapshots, apply handles one row, and finish writes what was held back. Each row
 * resolves its account first, then its holding, then tracks its date range and writes its month's
 * snapshot. Current holding values are only collected while rows go by and are written by finish,
 * after which account balances are recomputed and pending links resolved. The caller must load
 * snapshots before the first apply and call finish exactly once, after the last.
 */
#include "app/services/data_exchange/holding_import_run.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/database/holding_snapshots_table.h"
#include "app/database/investment_holdings_table.h"
#include "app/services/data_exchange/holding_month_snapshots.h"
#include "app/services/data_exchange/import_account_book.h"
#include "platform/clock/iso_date_time.h"
#include "platform/text/lower_case.h"
#include "platform/uuid/uuid.h"
#include "app/services/ledger/account_rows.h"
#include "app/services/ledger/account_writes.h"
#include "app/services/ledger/holding_rows.h"
#include "app/services/ledger/holding_writes.h"
#include "app/services/ledger/holdings_balance_rule.h"
#include "app/services/ledger/pending_link_resolution.h"
#include "app/services/ledger/storable_values.h"

namespace vandrelle {
namespace {

// What a holding keeps of its earliest row: its cost basis and acquisition date.
struct EarliestRow {
  LocalDateTime date;
  double marketValue = 0;
};

// What a holding keeps of its latest row: its current values.
struct LatestRow {
  LocalDateTime date;
  double units = 0;
  double price = 0;
  std::string currency;
  double rate = 0;
  std::string ratePeriod;
};

LatestRow latestOf(const HoldingImportRow& row) {
  return {row.date, row.units, row.price, row.currency, row.rate, row.ratePeriod};
}

// A holding as the import knows it: stored, or created by an earlier row.
struct KnownHolding {
  std::string id;
  std::string name;
  std::string assetClass;
  // The stored rate, replaced by any later row whose rate is not 0; writeCurrentValues falls back
  // to it when the latest row's rate is 0.
  std::optional<double> rate;
  // Set once a row reaches the holding; equal dates keep the first row.
  std::optional<EarliestRow> earliest;
  // Always set in the same step as earliest (trackDates), so writeCurrentValues can dereference
  // both for any queued holding.
  std::optional<LatestRow> latest;
};

using HoldingsBySymbol = std::unordered_map<std::string, KnownHolding>;

class HoldingImportRun {
 public:
  // writtenTypes_ starts with every stored account, so accountFor writes only accounts the file
  // creates and retypes only where the stored type differs.
  HoldingImportRun(SqlSession& session, const RateBook& rates, LocalDateTime now, const std::vector<Account>& stored)
      : session_(session), rates_(rates), now_(now), nowText_(toIsoString(now)), accounts_(stored) {
    for (const auto& account : stored) writtenTypes_.emplace(account.id(), account.type());
    // Later in name order wins, as for accounts.
    for (const auto& holding : readHoldings(session)) {
      // Stored holdings start with no earliest or latest, so their first row in the file queues
      // them in trackDates just as a new holding's does.
      holdings_[holding.accountId()].insert_or_assign(
          toLowerCase(holding.symbol()), KnownHolding{.id = holding.id(),
                                                      .name = holding.name(),
                                                      .assetClass = holding.assetClass(),
                                                      .rate = holding.appreciationRate()});
    }
  }

  // Reads the stored snapshots of every stored holding the file names, in one pass.
  void loadStoredSnapshots(const std::vector<NamedHolding>& named, const std::vector<Account>& stored) {
    std::unordered_map<std::string, std::string> accountIds;  // by lower-cased name; later in name order wins
    for (const auto& account : stored) accountIds.insert_or_assign(toLowerCase(account.name()), account.id());
    std::vector<std::string> ids;
    // Holdings of accounts that are not stored are skipped: an account the file creates can have
    // no stored snapshots.
    for (const auto& [accountKey, symbolKey] : named) {
      const auto account = accountIds.find(accountKey);
      if (account == accountIds.end()) continue;
      if (const auto* holding = findHolding(account->second, symbolKey)) ids.push_back(holding->id);
    }
    // A holding named by several rows can appear several times in ids; the query's IN test still
    // reads each of its rows once.
    snapshots_.load(session_, ids);
  }

  // Room for the months `rows` rows may add: one each at most, a new
  // holding's first snapshot being the month of its row.
  void reserveMonths(std::size_t rows) { snapshots_.reserve(rows); }

  // The order is needed: the holding is found under the account's id, and createHolding registers
  // the engine's own first snapshot before writeSnapshot runs, so that snapshot is rewritten with
  // this row's values instead of being joined by a second row for the same month.
  void apply(const HoldingImportRow& row) {
    requireStorableDate(row.date, "Date");
    const Account& account = accountFor(row);
    KnownHolding& holding = holdingFor(row, account);
    trackDates(holding, row);
    writeSnapshot(holding, row, account);
  }

  // Balances are recomputed only after every holding's current values are written, and pending
  // links are resolved last, against those balances. skippedRows and duplicateCount are left for
  // the caller to fill in.
  CsvHoldingImportResult finish() {
    for (const KnownHolding* holding : touchedHoldings_) writeCurrentValues(*holding);
    for (const auto& accountId : touchedAccounts_) recalculateBalanceFromHoldings(session_, accountId, rates_);
    linkPendingTransactions(session_, readPendingLinks(session_), rates_, now_);
    return counts_;
  }

 private:
  // The row's account (ImportAccountBook), written when it is new or its
  // type changed.
  const Account& accountFor(const HoldingImportRow& row) {
    const Account& account = accounts_.accountFor({.name = row.accountName,
                                                   .newAccountType = row.accountType,
                                                   .recognizedType = row.namedAccountType,
                                                   .currency = row.currency});
    // A new account is written the first time a row reaches it, with the month of now; the type
    // the store holds is remembered so a later retype compares against it.
    const auto written = writtenTypes_.find(account.id());
    if (written == writtenTypes_.end()) {
      writeNewAccount(session_, account, toMonthKey(now_));
      writtenTypes_.emplace(account.id(), account.type());
      ++counts_.accountsCreated;
    } else if (written->second != account.type()) {
      retypeAccount(session_, account.id(), account.type());
      written->second = account.type();
    }
    // The set gives constant-time deduplication; the vector keeps the accounts in the order first
    // met for finish.
    if (touchedAccountIds_.insert(account.id()).second) touchedAccounts_.push_back(account.id());
    return account;
  }

  KnownHolding* findHolding(const std::string& accountId, const std::string& symbolKey) {
    const auto account = holdings_.find(accountId);
    if (account == holdings_.end()) return nullptr;
    const auto found = account->second.find(symbolKey);
    return found == account->second.end() ? nullptr : &found->second;
  }

  KnownHolding& holdingFor(const HoldingImportRow& row, const Account& account) {
    // Also matches a holding created by an earlier row of this file, so a holding met in 120 rows
    // counts 1 created and 119 updated.
    if (KnownHolding* found = findHolding(account.id(), row.symbolKey)) {
      // An empty name cell keeps the known name, and a rate of 0 keeps the known rate; the asset
      // class is always taken from the row.
      if (!row.name.empty()) found->name = row.name;
      found->assetClass = row.assetClass;
      if (row.rate != 0) found->rate = row.rate;
      ++counts_.holdingsUpdated;
      return *found;
    }
    return createHolding(row, account);
  }

  KnownHolding& createHolding(const HoldingImportRow& row, const Account& account) {
    // The row's market value is the first cost basis and its date the acquisition date; both are
    // rewritten by writeCurrentValues from the file's earliest row.
    const InvestmentHolding holding({.id = newUuid(),
                                     .accountId = account.id(),
                                     .symbol = row.symbol,
                                     .name = row.name.empty() ? row.symbol : row.name,
                                     .assetClass = row.assetClass,
                                     .region = "global",
                                     .countryCode = "",
                                     .sector = "",
                                     .units = row.units,
                                     .price = row.price,
                                     .currency = row.currency,
                                     .costBasis = row.marketValue,
                                     .appreciationRate = row.rate != 0 ? std::optional(row.rate) : std::nullopt,
                                     .appreciationRatePeriod = row.ratePeriod,
                                     .lastUpdated = now_,
                                     .acquisitionDate = row.date});
    // Every snapshot row the engine's insert writes gets a rowid above the mark, so reading back
    // rowid > mark for this holding picks up exactly those rows.
    const auto mark = HoldingMonthSnapshots::writeMark(session_);
    writeNewHolding(session_, holding, std::nullopt, rates_);
    snapshots_.loadWrittenSince(session_, mark, holding.id());
    ++counts_.holdingsCreated;
    // Returns a reference to the map node, which stays put as later holdings are inserted, so
    // touchedHoldings_ can point at it.
    return holdings_[account.id()].insert_or_assign(row.symbolKey, KnownHolding{.id = holding.id(),
                                                                               .name = holding.name(),
                                                                               .assetClass = holding.assetClass(),
                                                                               .rate = holding.appreciationRate()})
        .first->second;
  }

  // Strict comparisons keep the first of rows with equal dates. For rows dated March, January,
  // March, earliest becomes the January row and latest stays the first March row.
  void trackDates(KnownHolding& holding, const HoldingImportRow& row) {
    if (!holding.earliest) {
      holding.earliest = EarliestRow{row.date, row.marketValue};
      holding.latest = latestOf(row);
      // Queued once only, as earliest is set from here on; the pointer stays valid because
      // unordered_map nodes never move on insertion.
      touchedHoldings_.push_back(&holding);
      return;
    }
    if (row.date < holding.earliest->date) holding.earliest = EarliestRow{row.date, row.marketValue};
    if (row.date > holding.latest->date) holding.latest = latestOf(row);
  }

  void writeSnapshot(const KnownHolding& holding, const HoldingImportRow& row, const Account& account) {
    // Finds the month whether it came from the store, from the engine's insert of a new holding,
    // or from an earlier row of this file.
    const auto stored = snapshots_.find(holding.id, row.month);
    if (!stored) {
      HoldingSnapshotsTable::instance().insert(
          session_, DriftHoldingSnapshot{.id = newUuid(),
                                         .holdingId = holding.id,
                                         .month = row.month,
                                         .units = row.units,
                                         .pricePerUnit = row.price,
                                         .currency = row.currency,
                                         .source = row.source});
      // Recording the new rowid lets a later row of the same holding and month update this
      // snapshot instead of inserting a second one.
      snapshots_.add(holding.id, row.month, session_.lastInsertRowId());
      ++counts_.snapshotsCreated;
      return;
    }
    // With two or more stored rows for the month there is no single row to rewrite; the throw
    // comes before any write for this row.
    if (stored->rows > 1) {
      throw std::runtime_error("The store holds " + std::to_string(stored->rows) + " snapshots of holding \"" +
                               row.symbol + "\" in account \"" + account.name() + "\" for " + row.month +
                               "; keep one of them and import again");
    }
    HoldingSnapshotsTable::instance().update(session_,
                                             HoldingSnapshotsCompanion{.units = row.units,
                                                                       .pricePerUnit = row.price,
                                                                       .currency = row.currency,
                                                                       .source = row.source},
                                             "rowid = ?", {stored->rowid});
    ++counts_.snapshotsUpdated;
  }

  void writeCurrentValues(const KnownHolding& holding) {
    const EarliestRow& earliest = *holding.earliest;
    const LatestRow& latest = *holding.latest;
    // For a latest row with rate 0, the holding's known rate is used; with neither,
    // appreciationRate is left unset in the companion.
    const std::optional<double> rate = latest.rate != 0 ? std::optional(latest.rate) : holding.rate;
    // Cost basis and acquisition date come from the file's earliest row alone, so they replace the
    // stored values even for a holding that existed before the import.
    InvestmentHoldingsCompanion values{
        .name = holding.name,
        .assetClass = holding.assetClass,
        .units = latest.units,
        .price = latest.price,
        .currency = latest.currency,
        .costBasis = earliest.marketValue,
        .appreciationRatePeriod = latest.ratePeriod,
        .lastUpdated = nowText_,
        .acquisitionDate = toIsoString(earliest.date),
    };
    if (rate) values.appreciationRate = *rate;
    InvestmentHoldingsTable::instance().updateById(session_, holding.id, values);
  }

  SqlSession& session_;
  const RateBook& rates_;
  const LocalDateTime now_;
  const std::string nowText_;
  ImportAccountBook accounts_;
  std::unordered_map<std::string, std::string> writtenTypes_;  // account id → type in the store
  std::unordered_map<std::string, HoldingsBySymbol> holdings_;  // by account id, then lower-cased symbol
  HoldingMonthSnapshots snapshots_;
  std::vector<std::string> touchedAccounts_;  // in the order first met
  // Only deduplicates touchedAccounts_.
  std::unordered_set<std::string> touchedAccountIds_;
  // Filled only by trackDates, one entry per holding that a row reached.
  std::vector<const KnownHolding*> touchedHoldings_;  // in the order first met; nodes of holdings_
  CsvHoldingImportResult counts_;
};

}  // namespace

// Builds the run, loads the stored snapshots of every holding the file names, then feeds the
// reader's rows to apply one by one and calls finish.
CsvHoldingImportResult applyHoldingImport(SqlSession& session, const RateBook& rates, const CsvTable& table,
                                          LocalDateTime now, const RowProgress& progress) {
  if (table.size() < 2) return {};  // no data row: not even the pending links are looked at
  HoldingImportReader reader(table);
  const auto stored = readAccounts(session);
  HoldingImportRun run(session, rates, now, stored);
  // Must come before the first row, so a row whose month is already stored updates that snapshot.
  run.loadStoredSnapshots(reader.namedHoldings(), stored);
  // One month per data row at most: a table of 121 rows reserves 120 months.
  run.reserveMonths(table.size() - 1);
  HoldingImportRow row;
  progress.report(0, reader.rowCount());
  while (reader.next(row)) {
    run.apply(row);
    progress.report(reader.rowsRead(), reader.rowCount());
  }
  progress.report(reader.rowCount(), reader.rowCount());
  // The reader's counts are filled in after finish, which returns only the run's own counts.
  CsvHoldingImportResult result = run.finish();
  result.skippedRows = reader.skippedRows();
  result.duplicateCount = reader.duplicateCount();
  return result;
}

}  // namespace vandrelle
