#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/async/task.h"
#include "platform/clock/clock.h"
#include "platform/sql/sql_session.h"

namespace vandrelle {

// The engine's cache of historical prices, table "asset_price_cache": one row
// per ticker, asset class and day ("yyyy-MM-dd"), holding the price that
// AssetPriceService found and when it was written. Rows never expire; a new
// fetch for the same key replaces the row. Tickers and asset classes are kept
// exactly as the holding stores them.
//
// Crypto prices are written but never read back: a crypto holding always asks
// the network again. No row is written for a day after today, so the price of
// a month-end still to come is fetched again once that day has passed.
//
// The lookups reach the database only through the `Jobs` they are given, at
// each read and write, never holding on to a connection while the network is
// asked: a lookup that outlives its database gets the error of that path (for
// the ledger store, "The ledger store is closed") and writes nothing.
//
// Threads: the session forms run inside a job on the SQL worker. The lookup
// forms block the calling thread while the network is asked and the rows are
// written; call them from background code, never from the main loop or the
// SQL worker. Lookups of one call run up to 8 at a time on a pool of their own.
class PriceCache {
 public:
  PriceCache() = delete;

  // Queues a job on the cache's database and returns its outcome; a path that
  // is closed fails the task or throws.
  using Jobs = std::function<Task<void>(std::function<void(SqlSession&)>)>;

  static constexpr std::size_t kBatchSize = 8;
  static constexpr std::chrono::milliseconds kPauseBetweenBatches{120};

  // Whether lookups for a holding read the cache: not for crypto (by asset
  // class, or by isListedCoinOrDollarPair of the symbol).
  static bool readsCachedPrices(const std::string& symbol, const std::string& assetClass);
  // Cached prices of one ticker and asset class, by "yyyy-MM-dd".
  static std::map<std::string, double> readCachedPrices(SqlSession& session, const std::string& ticker,
                                                        const std::string& assetClass);
  // Inserts or replaces the row of `date`'s day, unless that day is after today.
  static void storePrice(SqlSession& session, const std::string& ticker, const std::string& assetClass,
                         LocalDateTime date, double price);

  // The historical price on `date`, written to the cache through `jobs` when
  // found. A failure to write (a closed store included) prints "Error fetching
  // price for <symbol>: <error>" and gives no price.
  static std::optional<double> fetchAndCachePrice(const Jobs& jobs, const std::string& symbol,
                                                  const std::string& assetClass, LocalDateTime date);

  // Prices of a holding on each of `dates`, from the cache where it holds them
  // (never for crypto), else fetched in ascending batches of 8 concurrent
  // lookups with a pause of 120 ms between batches. Dates without a price are
  // absent from the result. A failure to read the cache throws.
  static std::map<LocalDateTime, double> getPricesForDates(const Jobs& jobs, const std::string& symbol,
                                                           const std::string& assetClass,
                                                           const std::vector<LocalDateTime>& dates);

  // The cache's own crypto test, narrower than the price lookups' route
  // (tickers::takesCryptoRoute): one of 13 listed coins, or a ticker ending
  // with "USD" or "USDT". A hyphen or slash alone does not count, so share
  // classes such as "BRK-B" read the cache.
  static bool isListedCoinOrDollarPair(std::string_view symbol);
};

}  // namespace vandrelle
