/*
 * Holds pure text rules for tickers: trimming and upper-casing, recognizing crypto asset classes,
 * reducing a pair to its base coin, mapping that base to a CoinGecko id through a fixed table, and
 * deciding whether a ticker is looked up as crypto. takesCryptoRoute builds on coinGeckoId, which
 * in turn builds on normalizeCryptoBaseTicker.
 */
#include "app/services/market/ticker_rules.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/text/ascii.h"

namespace vandrelle::tickers {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 15> kCoinGeckoIds{{
    {"BTC", "bitcoin"},       {"ETH", "ethereum"},    {"USDT", "tether"},
    {"BNB", "binancecoin"},   {"SOL", "solana"},      {"XRP", "ripple"},
    {"USDC", "usd-coin"},     {"ADA", "cardano"},     {"DOGE", "dogecoin"},
    {"TRX", "tron"},          {"AVAX", "avalanche-2"}, {"DOT", "polkadot"},
    {"MATIC", "matic-network"}, {"LINK", "chainlink"}, {"UNI", "uniswap"},
}};

std::string_view beforeFirst(std::string_view text, char separator) {
  return text.substr(0, text.find(separator));
}

}  // namespace

std::string trimmedUpper(std::string_view text) { return asciiUpperCase(trimAsciiSpace(text)); }

std::string normalizeTicker(std::string_view ticker) {
  std::string out = trimmedUpper(ticker);
  // Only ' ' is erased after trimming, so a tab inside the ticker remains.
  std::erase(out, ' ');
  return out;
}

bool isCryptoAssetClass(std::string_view lowerCaseAssetClass) {
  return lowerCaseAssetClass == "cryptos" || lowerCaseAssetClass == "crypto" ||
         lowerCaseAssetClass == "cryptocurrency";
}

std::string normalizeCryptoBaseTicker(std::string_view ticker) {
  const std::string upper = trimmedUpper(ticker);
  std::string_view base = beforeFirst(beforeFirst(upper, '/'), '-');
  // "ETH/USDT" and "BTC-USD" are cut to "ETH" and "BTC" at the separator, while "BTCUSDT" loses
  // its suffix and becomes "BTC".
  if (base.ends_with("USDT") && base.size() > 4) {
    base.remove_suffix(4);
  } else if (base.ends_with("USD") && base.size() > 3) {
    base.remove_suffix(3);
  }
  return std::string(base);
}

std::string coinGeckoId(std::string_view ticker) {
  const std::string base = normalizeCryptoBaseTicker(ticker);
  for (const auto& [listed, id] : kCoinGeckoIds) {
    if (listed == base) return std::string(id);
  }
  return asciiLowerCase(base);
}

bool takesCryptoRoute(std::string_view ticker) {
  const std::string upper = trimmedUpper(ticker);
  if (upper.find("-USD") != std::string::npos || upper.find("/USD") != std::string::npos ||
      upper.ends_with("USDT")) {
    return true;
  }
  // The id of the base is compared with the whole lower-cased ticker, so listed coins differ
  // ("BTC" gives "bitcoin" against "btc"), and so does any ticker that holds "/" or "-" ("BRK-B"
  // gives "brk" against "brk-b"); "AAPL" gives "aapl" on both sides and falls through.
  if (coinGeckoId(upper) != asciiLowerCase(upper)) return true;
  return upper.ends_with("USD");
}

}  // namespace vandrelle::tickers
