#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/async/task.h"
#include "platform/clock/clock.h"

namespace vandrelle {

// Current and historical prices of shares, funds, bonds and crypto assets,
// looked up from Yahoo Finance (quote, then chart), the Stooq daily CSV
// download and CoinGecko, in that order of preference.
//
// A price is the bare number the source quotes (US dollars for CoinGecko and
// for the crypto pairs asked of Yahoo); nothing is converted. A lookup that
// finds nothing yields no price, never zero and never an error. Every call
// goes to the network; caching historical prices is the engine's price cache.
//
// Crypto assets (by asset class or by the look of the ticker) are asked of
// Yahoo and Stooq as "<base>-USD" first, then of CoinGecko by coin id; other
// assets are asked by their ticker, CoinGecko last. Only the CoinGecko coin
// history is retried: after a 429 it waits 2, 4, then 6 s; after a failed
// request 1, then 2 s (waits go through Clock::sleepFor).
//
// Threads: stateless. The Task forms run on the background executor and may
// be called from any thread; the blocking forms from any thread but the main
// loop. Lookups may run concurrently.
class AssetPriceService {
 public:
  AssetPriceService() = delete;

  static Task<std::optional<double>> getPrice(std::string ticker, std::string assetClass);
  // The price on `date`'s calendar day.
  static Task<std::optional<double>> getHistoricalPrice(std::string ticker, std::string assetClass,
                                                        LocalDateTime date);

  // Blocking forms of the two lookups, for background code.
  static std::optional<double> getPriceBlocking(std::string_view ticker, std::string_view assetClass);
  static std::optional<double> getHistoricalPriceBlocking(std::string_view ticker,
                                                     std::string_view assetClass, LocalDateTime date);
};

}  // namespace vandrelle
