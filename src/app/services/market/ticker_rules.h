#pragma once

#include <string>
#include <string_view>

namespace vandrelle::tickers {

// How the price lookups read a ticker typed by the user. Pure functions.

// Trimmed, upper-cased, every space removed: " brk b " gives "BRKB".
std::string normalizeTicker(std::string_view ticker);

// Trimmed and upper-cased, by the ASCII rules whatever the locale.
std::string trimmedUpper(std::string_view text);

// The asset class, already lower-cased, is "cryptos", "crypto" or "cryptocurrency".
bool isCryptoAssetClass(std::string_view lowerCaseAssetClass);

// The base of a crypto pair: the part before the first "/", then before the
// first "-", then without a trailing "USDT" or "USD" (unless that is all).
std::string normalizeCryptoBaseTicker(std::string_view ticker);

// The CoinGecko coin id of a ticker's base: listed for the 15 largest coins,
// otherwise the base lower-cased.
std::string coinGeckoId(std::string_view ticker);

// Whether the price lookups ask for the ticker as a crypto pair: true when it
// holds "/" or "-", ends with "USD" or "USDT", or is one of the listed coins.
// A share-class ticker such as "BRK-B" takes that route too. The price cache
// has a narrower rule of its own (PriceCache::isListedCoinOrDollarPair).
bool takesCryptoRoute(std::string_view ticker);

}  // namespace vandrelle::tickers
