#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/services/market/exchange_rate_service.h"
#include "app/services/ledger/report_rows.h"
#include "app/widgets/charts/history_load.h"
#include "app/widgets/charts/history_variant.h"
#include "platform/async/liveness.h"
#include "platform/state/provider_container.h"
#include "platform/state/scoped_connection.h"

namespace vandrelle {

// The history of a chart drawn from accounts and holdings (the composition
// panel, the allocation donuts): what its history button's choice shows
// instead of the live records, loaded from the ledger.
//
// - A month key "yyyy-MM": the accounts and holdings as they stood at the
//   end of that month (DatabaseService::getHistoricalPositions).
// - "last_6m", "last_year", "overall": once the current value of
//   monthlyCashFlowProvider is there, the series' months the key keeps
//   (historyRangeMonths, at Clock::now()); no month kept gives empty lists,
//   else all kept months load in one job and the variant's averages over
//   them (averageHistoryPositions) stand in, in the display currency given
//   last by setDisplay.
// Choices follow HistoryLoad: the newest wins, live ends loading at once, a
// failure keeps the earlier key and records, a result for a destroyed
// loader is dropped.
//
// Ownership: a member of its chart; borrows the container and the variant,
// which outlive it. Threads: main loop only.
class ChartHistoryLoader {
 public:
  ChartHistoryLoader(ProviderContainer& container, const HistoryVariant& variant, std::function<void()> onChange);
  ChartHistoryLoader(const ChartHistoryLoader&) = delete;
  ChartHistoryLoader& operator=(const ChartHistoryLoader&) = delete;

  // The chart's display currency and rate map (an amount divided by its
  // currency's rate is in the display currency), for averages made later.
  void setDisplay(std::string currency, ExchangeRates rates);
  // The history button's callback: none for live, else a history key.
  void choose(const std::optional<std::string>& key);

  const std::optional<std::string>& historyKey() const { return load_.key(); }
  // The records shown for the key; null while live.
  const HistoryPositions* positions() const { return load_.value() ? &*load_.value() : nullptr; }
  bool loading() const { return load_.loading(); }

 private:
  Task<HistoryPositions> fetch(const std::string& key);
  Task<HistoryPositions> fetchRange(const std::string& key);
  // The series as the provider holds it once it is not loading.
  Task<std::vector<ReportRow>> currentSeries();

  ProviderContainer& container_;
  const HistoryVariant& variant_;
  std::string currency_ = "EUR";
  ExchangeRates rates_;
  ScopedConnection seriesWait_;
  HistoryLoad<HistoryPositions> load_;

  Liveness liveness_;
};

}  // namespace vandrelle
