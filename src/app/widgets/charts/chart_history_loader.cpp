/*
 * Turns a history key into the positions the chart shows. A month key becomes a one-month ledger
 * query. A range key first waits for a settled monthly cash-flow series, picks that series' months
 * and averages the loaded months through the variant. HistoryLoad owns the choice and calls fetch
 * through the lambda given at construction. Range steps run through liveness_ guards, so their
 * continuations are wrapped against a destroyed loader.
 */
#include "app/widgets/charts/chart_history_loader.h"

#include <stdexcept>
#include <utility>

#include "app/providers/providers.h"
#include "app/services/ledger/database_service.h"
#include "app/widgets/charts/history_averaging.h"
#include "app/widgets/charts/history_range_months.h"
#include "platform/clock/clock.h"

namespace vandrelle {

ChartHistoryLoader::ChartHistoryLoader(ProviderContainer& container, const HistoryVariant& variant,
                                       std::function<void()> onChange)
    : container_(container),
      variant_(variant),
      load_([this](const std::string& key) { return fetch(key); }, std::move(onChange)) {}

void ChartHistoryLoader::setDisplay(std::string currency, ExchangeRates rates) {
  currency_ = std::move(currency);
  rates_ = std::move(rates);
}

void ChartHistoryLoader::choose(const std::optional<std::string>& key) {
  // Dropping the connection stops a series wait left from an earlier range choice from settling
  // its promise after a newer choice.
  seriesWait_.disconnect();
  load_.choose(key);
}

Task<HistoryPositions> ChartHistoryLoader::fetch(const std::string& key) {
  if (isHistoryRangeKey(key)) return fetchRange(key);
  return DatabaseService::getHistoricalPositions({key}).next([](std::vector<MonthPositions> months) {
    // One key in must give exactly one month out; any other count fails the task instead of
    // showing a wrong month.
    if (months.size() != 1) throw std::logic_error("One month asked, another number given");
    return HistoryPositions{std::move(months[0].accounts), std::move(months[0].holdings)};
  });
}

Task<HistoryPositions> ChartHistoryLoader::fetchRange(const std::string& key) {
  return currentSeries().next(liveness_.guardStep([this, key](std::vector<ReportRow> series) {
    // Read once, so the month selection and the averaged records' stamp use the same moment.
    const LocalDateTime now = Clock::now();
    auto months = historyRangeMonths(series, key, now);
    // No month in the range gives an already settled empty result and no ledger query.
    if (months.empty()) return Task<HistoryPositions>::capture([] { return HistoryPositions{}; });
    return DatabaseService::getHistoricalPositions(std::move(months))
        .next(liveness_.guardStep([this, now](std::vector<MonthPositions> loaded) {
          return averageHistoryPositions(loaded, variant_, currency_, rates_, now);
        }));
  }));
}

Task<std::vector<ReportRow>> ChartHistoryLoader::currentSeries() {
  using Series = AsyncValue<std::vector<ReportRow>>;
  Task<std::vector<ReportRow>>::Promise promise;
  // Returns whether the series was final; the promise is captured by value so a later listener
  // call can still settle it.
  auto settle = [promise](const Series& series) {
    if (series.isLoading()) return false;
    if (series.hasError())
      promise.setException(series.error());
    else
      promise.setValue(series.value());
    return true;
  };
  // While the provider's current value is loading, the listener settles the promise on the next
  // value or error; the connection is kept so choose can drop it.
  if (!settle(container_.read(monthlyCashFlowProvider)))
    seriesWait_ = container_.listen(monthlyCashFlowProvider, [settle](const Series& series) { settle(series); });
  return promise.task();
}

}  // namespace vandrelle
