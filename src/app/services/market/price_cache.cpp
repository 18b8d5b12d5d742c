/*
 * Looks up a holding's historical prices on a set of dates, reading cached rows first for
 * non-crypto holdings and fetching the rest over the network in batches. getPricesForDates uses
 * readsCachedPrices to decide whether the cache is read, reads every cached row of the holding in
 * one job, then splits the remaining dates into batches that run on the lookup pool. Each lookup
 * goes through fetchAndCachePrice, which asks AssetPriceService and writes a found price back with
 * storePrice inside another job. Every database access passes through the caller's Jobs, and
 * consecutive batches are separated by a pause.
 */
#include "app/services/market/price_cache.h"

#include <algorithm>
#include <array>
#include <iostream>
#include <set>

#include "app/database/asset_price_cache_table.h"
#include "platform/async/executor.h"
#include "platform/clock/iso_date_time.h"
#include "platform/text/ascii.h"
#include "app/services/market/asset_price_service.h"
#include "app/services/market/ticker_rules.h"

namespace vandrelle {
namespace {

// The listed coins that isListedCoinOrDollarPair checks after trimming and upper-casing; a ticker
// must equal one entry exactly.
constexpr std::array<std::string_view, 13> kCryptoTickers{
    "BTC", "ETH", "USDT", "BNB", "SOL", "XRP", "USDC", "ADA", "DOGE", "DOT", "MATIC", "LINK", "UNI"};

// Lookups wait on the network, not on each other; their own pool keeps them
// from starving the shared background executor.
Executor& lookupPool() {
  // Sized by kBatchSize so that all lookups of one batch can be in flight together; the
  // function-local static is built on first use.
  static Executor& pool = Executor::stoppedAtExit(PriceCache::kBatchSize);
  return pool;
}

// Sorting and then std::unique drops repeated dates, so a date asked for twice is fetched once and
// batches run in ascending order; {Mar 31, Jan 31, Mar 31} gives {Jan 31, Mar 31}.
std::vector<LocalDateTime> distinctAscending(std::vector<LocalDateTime> dates) {
  std::sort(dates.begin(), dates.end());
  dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
  return dates;
}

}  // namespace

bool PriceCache::isListedCoinOrDollarPair(std::string_view symbol) {
  const std::string upper = tickers::trimmedUpper(symbol);
  // An empty or all-space symbol is not crypto, so its holding reads the cache unless the asset
  // class says crypto.
  if (upper.empty()) return false;
  if (std::find(kCryptoTickers.begin(), kCryptoTickers.end(), upper) != kCryptoTickers.end()) return true;
  // A plain suffix test: "SOLUSDT" and "ETHUSD" count, while "AAPL" is neither listed nor suffixed
  // and returns false.
  return upper.ends_with("USDT") || upper.ends_with("USD");
}

bool PriceCache::readsCachedPrices(const std::string& symbol, const std::string& assetClass) {
  // The asset class is lower-cased first, so "Crypto" and "CRYPTO" both skip the cache.
  return !tickers::isCryptoAssetClass(asciiLowerCase(assetClass)) && !isListedCoinOrDollarPair(symbol);
}

std::map<std::string, double> PriceCache::readCachedPrices(SqlSession& session, const std::string& ticker,
                                                           const std::string& assetClass) {
  // Two columns, not whole rows: gap filling reads every month-end of every holding.
  std::map<std::string, double> prices;
  // Ticker and asset class are matched exactly as passed in, with no normalization here.
  session.forEach("SELECT \"date\", \"price\" FROM \"asset_price_cache\" WHERE \"ticker\" = ? AND \"asset_class\" = ?",
                  {ticker, assetClass}, [&](SqlRow& row) { prices.emplace(row.text("date"), row.real("price")); });
  return prices;
}

void PriceCache::storePrice(SqlSession& session, const std::string& ticker, const std::string& assetClass,
                            LocalDateTime date, double price) {
  const LocalDateTime now = Clock::now();
  const std::string day = toIsoDate(date);
  // Both sides are "yyyy-MM-dd" text, so string order is date order; today itself is stored and
  // only later days are skipped.
  if (day > toIsoDate(now)) return;  // a day still to come may close at another price
  AssetPriceCacheTable::instance().insertOrReplace(session, DriftAssetPriceCache{.ticker = ticker,
                                                                                  .assetClass = assetClass,
                                                                                  .date = day,
                                                                                  .price = price,
                                                                                  .lastUpdated = toIsoString(now)});
}

std::optional<double> PriceCache::fetchAndCachePrice(const Jobs& jobs, const std::string& symbol,
                                                     const std::string& assetClass, LocalDateTime date) {
  try {
    // An exception from the network lookup or from the write job lands in the catch below, so
    // callers only ever see a missing price.
    const std::optional<double> price = AssetPriceService::getHistoricalPriceBlocking(symbol, assetClass, date);
    if (price) {
      // The wait means the price is returned only after its row is written; a failed write
      // surfaces here and, through the catch, turns a found price into no price.
      jobs([=](SqlSession& session) { storePrice(session, symbol, assetClass, date, *price); }).wait();
    }
    return price;
  } catch (const std::exception& e) {
    std::cerr << "Error fetching price for " << symbol << ": " << e.what() << '\n';
    return std::nullopt;
  }
}

std::map<LocalDateTime, double> PriceCache::getPricesForDates(const Jobs& jobs, const std::string& symbol,
                                                              const std::string& assetClass,
                                                              const std::vector<LocalDateTime>& dates) {
  std::map<LocalDateTime, double> prices;
  std::vector<LocalDateTime> toFetch;
  if (!readsCachedPrices(symbol, assetClass)) {
    toFetch = distinctAscending(dates);
  } else {
    std::map<std::string, double> cached;
    // All of the holding's rows come back in one query and are matched per date by day text, so a
    // date with a time of day still finds the row of its day.
    jobs([&](SqlSession& session) { cached = readCachedPrices(session, symbol, assetClass); }).wait();
    for (const LocalDateTime& date : distinctAscending(dates)) {
      auto found = cached.find(toIsoDate(date));
      if (found != cached.end()) {
        prices[date] = found->second;
      } else {
        toFetch.push_back(date);
      }
    }
  }

  // With 20 dates to fetch, the batches are [0,8), [8,16) and [16,20), with a pause before the
  // second and third.
  for (std::size_t start = 0; start < toFetch.size(); start += kBatchSize) {
    if (start > 0) Clock::sleepFor(kPauseBetweenBatches);
    const std::size_t end = std::min(start + kBatchSize, toFetch.size());
    std::vector<std::pair<LocalDateTime, Task<std::optional<double>>>> batch;
    for (std::size_t i = start; i < end; ++i) {
      const LocalDateTime date = toFetch[i];
      // Captures by value so that each pool task owns its own copies of the arguments.
      batch.emplace_back(date, lookupPool().run([jobs, symbol, assetClass, date] {
        return fetchAndCachePrice(jobs, symbol, assetClass, date);
      }));
    }
    for (const auto& [date, lookup] : batch) {
      // Every lookup of a batch is awaited before the next pause, so at most 8 lookups of this
      // call are in flight; a date whose lookup gave nothing stays absent.
      if (const auto price = lookup.wait()) prices[date] = *price;
    }
  }
  return prices;
}

}  // namespace vandrelle
