/*
 * Tests the ticker helpers on one shared table of tickers. For each ticker it checks the base
 * symbol, the coin identifier, whether price lookups treat the ticker as crypto, and the price
 * cache's own narrower crypto check. Further tests cover ticker normalisation, case changes under
 * a Turkish locale and the fixed set of crypto asset class names.
 */
#include "app/services/market/ticker_rules.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "app/services/market/price_cache.h"
#include "platform/text/ascii.h"

namespace vandrelle {
namespace {

struct TickerCase {
  const char* ticker;
  const char* base;
  const char* coinId;
  bool looksLikeCrypto;       // the price service's routing
  bool cacheCountsAsCrypto;   // the price cache's narrower rule
};

// An unknown base falls back to the lowercased base as its coin identifier, as with "BRK" and
// "AAPL". Every ticker the cache counts as crypto also takes the crypto route, but not the
// reverse. "ADA-EUR", "TRX", "AVAX", "BRK-B" and "EUR/GBP" all route as crypto, yet the cache
// treats them as ordinary.
const std::vector<TickerCase> kTickerCases{
    {"BTC", "BTC", "bitcoin", true, true},
    {" btc ", "BTC", "bitcoin", true, true},
    {"btc/usd", "BTC", "bitcoin", true, true},
    {"ETH-USD", "ETH", "ethereum", true, true},
    {"SOLUSDT", "SOL", "solana", true, true},
    {"XRPUSD", "XRP", "ripple", true, true},
    {"ADA-EUR", "ADA", "cardano", true, false},
    {"USDT", "USDT", "tether", true, true},
    {"USD", "USD", "usd", true, true},
    {"TRX", "TRX", "tron", true, false},
    {"AVAX", "AVAX", "avalanche-2", true, false},
    {"MATIC", "MATIC", "matic-network", true, true},
    {"PEPE", "PEPE", "pepe", false, false},
    {"BRK-B", "BRK", "brk", true, false},
    {"EUR/GBP", "EUR", "eur", true, false},
    {"AAPL", "AAPL", "aapl", false, false},
    {"", "", "", false, false},
};

TEST(TickerRules, NormalisesCryptoPairsToTheirBase) {
  for (const auto& c : kTickerCases) {
    // The base drops surrounding spaces, case and a quote currency. For example, "btc/usd" becomes
    // "BTC" and "SOLUSDT" becomes "SOL".
    EXPECT_EQ(c.base, tickers::normalizeCryptoBaseTicker(c.ticker)) << '"' << c.ticker << '"';
    EXPECT_EQ(c.coinId, tickers::coinGeckoId(c.ticker)) << '"' << c.ticker << '"';
  }
}

TEST(TickerRules, TellsCryptoTickersApart) {
  for (const auto& c : kTickerCases) {
    EXPECT_EQ(c.looksLikeCrypto, tickers::takesCryptoRoute(c.ticker)) << '"' << c.ticker << '"';
    EXPECT_EQ(c.cacheCountsAsCrypto, PriceCache::isListedCoinOrDollarPair(c.ticker)) << '"' << c.ticker << '"';
  }
}

TEST(TickerRules, NormalisedTickerHasNoSpacesAndIsUpperCase) {
  // Removes every whitespace character, including inner ones and tabs, and uppercases the rest.
  // All-blank input gives the empty string.
  EXPECT_EQ("BRKB", tickers::normalizeTicker("  brk b\t"));
  EXPECT_EQ("", tickers::normalizeTicker(" \t "));
}

// The desktop runs under the user's locale; in Turkish the C library leaves
// "i" and "I" alone when changing case, which must not bend tickers.
TEST(TickerRules, CaseFollowsAsciiUnderATurkishLocale) {
  // Copied into a string because the text setlocale returns may be overwritten by the next
  // setlocale call.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  // If the locale is missing, setlocale changes nothing and the test is skipped.
  if (!std::setlocale(LC_ALL, "tr_TR.UTF-8")) GTEST_SKIP() << "no Turkish locale on this machine";
  const std::string upper = tickers::normalizeTicker(" link ");
  const std::string id = tickers::coinGeckoId("uni");
  const std::string lower = asciiLowerCase("INTC");
  // The results are taken first and the locale is restored before any check, so later tests run
  // under the previous locale.
  std::setlocale(LC_ALL, previous.c_str());
  EXPECT_EQ("LINK", upper);
  EXPECT_EQ("uniswap", id);
  EXPECT_EQ("intc", lower);
}

TEST(TickerRules, CryptoAssetClassesAreExactLowerCaseNames) {
  // Matching is exact, so a capitalised name, a hyphenated name and the empty string are all
  // rejected.
  for (const char* name : {"cryptos", "crypto", "cryptocurrency"}) EXPECT_TRUE(tickers::isCryptoAssetClass(name));
  for (const char* name : {"Crypto", "stocks", "crypto-assets", ""}) EXPECT_FALSE(tickers::isCryptoAssetClass(name));
}

}  // namespace
}  // namespace vandrelle
