#include "app/services/market/ticker_rules.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace vandrelle::tickers {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 15> kCoinGeckoIds{{
    {"BTC", "bitcoin"},       {"ETH", "ethereum"},    {"USDT", "tether"},
    {"BNB", "binancecoin"},   {"SOL", "solana"},      {"XRP", "ripple"},
    {"USDC", "usd-coin"},     {"ADA", "cardano"},     {"DOGE", "dogecoin"},
    {"TRX", "tron"},          {"AVAX", "avalanche-2"}, {"DOT", "polkadot"},
    {"MATIC", "matic-network"}, {"LINK", "chainlink"}, {"UNI", "uniswap"},
}};

bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// ASCII only: the C library's case mapping follows the locale, and in Turkish
// it leaves "i" and "I" unchanged.
char asciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool endsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string_view beforeFirst(std::string_view text, char separator) {
  return text.substr(0, text.find(separator));
}

}  // namespace

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

std::string trimmedUpper(std::string_view text) {
  std::string out(trimmed(text));
  std::transform(out.begin(), out.end(), out.begin(), asciiUpper);
  return out;
}

std::string lowerCase(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), asciiLower);
  return out;
}

std::string normalizeTicker(std::string_view ticker) {
  std::string out = trimmedUpper(ticker);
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
  if (endsWith(base, "USDT") && base.size() > 4) {
    base.remove_suffix(4);
  } else if (endsWith(base, "USD") && base.size() > 3) {
    base.remove_suffix(3);
  }
  return std::string(base);
}

std::string coinGeckoId(std::string_view ticker) {
  const std::string base = normalizeCryptoBaseTicker(ticker);
  for (const auto& [listed, id] : kCoinGeckoIds) {
    if (listed == base) return std::string(id);
  }
  return lowerCase(base);
}

bool looksLikeCryptoTicker(std::string_view ticker) {
  const std::string upper = trimmedUpper(ticker);
  if (upper.find("-USD") != std::string::npos || upper.find("/USD") != std::string::npos ||
      endsWith(upper, "USDT")) {
    return true;
  }
  if (coinGeckoId(upper) != lowerCase(upper)) return true;
  return endsWith(upper, "USD");
}

}  // namespace vandrelle::tickers
