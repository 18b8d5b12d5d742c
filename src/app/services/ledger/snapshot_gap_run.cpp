#include "app/services/ledger/snapshot_gap_run.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "app/services/ledger/database_service.h"
#include "app/services/ledger/holdings_balance_rule.h"
#include "app/services/ledger/ledger_store.h"
#include "app/services/ledger/snapshot_gap_steps.h"
#include "app/services/market/price_cache.h"

namespace vandrelle {
namespace {

void fillAccounts(LedgerJobs& jobs, const CalendarMonth& current) {
  for (const auto& account : DatabaseService::getAccounts().wait()) {
    jobs.run([id = account.id(), current](SqlSession& session) {
          session.transaction([&] { fillAccountGaps(session, id, current); });
        })
        .wait();
  }
}

std::vector<InvestmentHolding> holdingsToFill(const std::optional<std::string>& holdingId) {
  auto holdings = DatabaseService::getInvestmentHoldings().wait();
  if (holdingId)
    std::erase_if(holdings, [&](const InvestmentHolding& holding) { return holding.id() != *holdingId; });
  return holdings;
}

std::map<LocalDateTime, double> monthEndPrices(const HoldingGaps& gaps) {
  const auto dates = monthEndsToPrice(gaps);
  if (dates.empty()) return {};
  const auto found = PriceCache::getPricesForDates(DatabaseService::database().connection(), gaps.holding.symbol(),
                                                   gaps.holding.assetClass(), dates);
  return fillPriceGaps(dates, found);
}

// Whether the holding's account is to be recomputed at the end.
bool fillHolding(LedgerJobs& jobs, const InvestmentHolding& holding, const CalendarMonth& current) {
  auto start = std::make_shared<HoldingGapStart>();
  jobs.runRated([start, holding, current](SqlSession& session, const RateBook& rates) {
        *start = startHoldingGaps(session, holding, current, rates);
      })
      .wait();
  if (start->outcome == HoldingGapStart::Outcome::kSkipped) return false;
  if (start->gaps) {
    jobs.run([gaps = *start->gaps, prices = monthEndPrices(*start->gaps)](SqlSession& session) {
          session.transaction([&] { finishHoldingGaps(session, gaps, prices); });
        })
        .wait();
  }
  return true;
}

}  // namespace

void runSnapshotGapFilling(const std::optional<std::string>& holdingId) {
  auto& jobs = ledgerJobs();
  const auto current = CalendarMonth::of(Clock::now());
  if (!holdingId) fillAccounts(jobs, current);

  std::vector<std::string> touched;
  for (const auto& holding : holdingsToFill(holdingId)) {
    if (fillHolding(jobs, holding, current) &&
        std::find(touched.begin(), touched.end(), holding.accountId()) == touched.end()) {
      touched.push_back(holding.accountId());
    }
  }
  for (const auto& accountId : touched) {
    jobs.runRated([accountId](SqlSession& session, const RateBook& rates) {
          recalculateBalanceFromHoldings(session, accountId, rates);
        })
        .wait();
  }
}

Task<void> DatabaseService::fillSnapshotGaps(const std::optional<std::string>& holdingId) {
  return ledgerExecutor().run([holdingId] { runSnapshotGapFilling(holdingId); });
}

}  // namespace vandrelle
