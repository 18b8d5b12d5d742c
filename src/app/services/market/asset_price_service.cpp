#include "app/services/market/asset_price_service.h"

#include <functional>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/async/executor.h"
#include "platform/clock/iso_date_time.h"
#include "platform/text/ascii.h"
#include "app/services/market/market_data_client.h"
#include "app/services/market/stooq_daily_csv.h"
#include "app/services/market/ticker_rules.h"
#include "app/services/market/usable_figure.h"

namespace vandrelle {
namespace {

using PlainJson = nlohmann::json;
using Price = std::optional<double>;
using namespace std::chrono_literals;

constexpr std::chrono::milliseconds kPriceRequestTimeout = 8s;
constexpr std::chrono::milliseconds kSimplePriceTimeout = 5s;
constexpr int kCoinHistoryAttempts = 3;
const MarketDataClient::Headers kYahooHeaders{{"User-Agent", "Mozilla/5.0"}};

// An answer that arrived but is not in the form the service documents.
class UnreadableAnswer : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// ---- Reading answers ------------------------------------------------------

// The member `key` of `object`, or nullptr when it is absent or null.
const PlainJson* member(const PlainJson& object, const char* key) {
  if (!object.is_object()) throw UnreadableAnswer(std::string("expected an object holding ") + key);
  auto found = object.find(key);
  if (found == object.end() || found->is_null()) return nullptr;
  return &*found;
}

const PlainJson& firstElement(const PlainJson& list) {
  if (!list.is_array() || list.empty()) throw UnreadableAnswer("expected a non-empty list");
  return list.front();
}

// A price: a finite number above 0.
double numberOf(const PlainJson& value) {
  if (!value.is_number()) throw UnreadableAnswer("expected a number");
  const double price = value.get<double>();
  if (!isUsableFigure(price)) throw UnreadableAnswer("a price is not a number above 0: " + value.dump());
  return price;
}

// The last entry that is not null, scanning from the end of `list`.
Price lastNonNull(const PlainJson& list) {
  if (!list.is_array()) throw UnreadableAnswer("expected a list");
  for (auto entry = list.rbegin(); entry != list.rend(); ++entry) {
    if (!entry->is_null()) return numberOf(*entry);
  }
  return std::nullopt;
}

// The last non-null entry of the non-empty list `object[key]`.
Price lastNonNullOfList(const PlainJson& object, const char* key) {
  const PlainJson* list = member(object, key);
  if (!list) return std::nullopt;
  if (!list->is_array()) throw UnreadableAnswer(std::string("expected a list under ") + key);
  return list->empty() ? std::nullopt : lastNonNull(*list);
}

PlainJson parseJson(const std::string& text) {
  try {
    return PlainJson::parse(text);
  } catch (const PlainJson::exception& e) {
    // Also a number too large for a double (out_of_range), not only a syntax error.
    throw UnreadableAnswer(std::string("not JSON: ") + e.what());
  }
}

// Yahoo quote: "quoteResponse" → "result"[0] → "regularMarketPrice".
Price priceFromQuote(const std::string& text) {
  const PlainJson data = parseJson(text);
  const PlainJson* response = member(data, "quoteResponse");
  if (!response) return std::nullopt;
  const PlainJson* result = member(*response, "result");
  if (!result) return std::nullopt;
  if (!result->is_array()) throw UnreadableAnswer("expected a list of quotes");
  if (result->empty()) return std::nullopt;
  const PlainJson* price = member(result->front(), "regularMarketPrice");
  return price ? Price(numberOf(*price)) : std::nullopt;
}

// Element 0 of "chart" → "result", or nullptr when either member is absent.
const PlainJson* chartResult(const PlainJson& data) {
  const PlainJson* chart = member(data, "chart");
  if (!chart) return nullptr;
  const PlainJson* result = member(*chart, "result");
  return result ? &firstElement(*result) : nullptr;
}

// The last close in "indicators" → "quote"[0] → "close".
Price lastClose(const PlainJson& result) {
  const PlainJson* indicators = member(result, "indicators");
  if (!indicators) return std::nullopt;
  const PlainJson* quote = member(*indicators, "quote");
  return quote ? lastNonNullOfList(firstElement(*quote), "close") : std::nullopt;
}

// Yahoo chart, latest: the regular market price, else the last close.
Price latestPriceFromChart(const std::string& text) {
  const PlainJson data = parseJson(text);
  const PlainJson* result = chartResult(data);
  if (!result) return std::nullopt;
  if (const PlainJson* meta = member(*result, "meta")) {
    if (const PlainJson* price = member(*meta, "regularMarketPrice")) return numberOf(*price);
  }
  return lastClose(*result);
}

// Yahoo chart, history: the last close of the window. The adjusted close is
// another figure (dividends and splits taken out), so a window without a
// close has no price here and the next source is asked.
Price historicalPriceFromChart(const std::string& text) {
  const PlainJson data = parseJson(text);
  const PlainJson* result = chartResult(data);
  return result ? lastClose(*result) : std::nullopt;
}

LocalDateTime midnightOf(LocalDateTime value) {
  return std::chrono::floor<std::chrono::days>(value);
}

// ---- Requests -------------------------------------------------------------

// Names of the sources, as the log lines give them.
constexpr char kYahooQuote[] = "Yahoo quote";
constexpr char kYahooChart[] = "Yahoo chart";
constexpr char kStooq[] = "Stooq daily CSV";
constexpr char kCoinGeckoPrice[] = "CoinGecko simple price";
constexpr char kCoinGeckoHistory[] = "CoinGecko coin history";

bool isBlankPrice(const std::string& text) {
  return trimAsciiSpace(text).empty();
}

// The body of a status-200, non-blank answer; nothing on any failure. A
// transport failure is logged with its source.
std::optional<std::string> fetchText(std::string_view source, const std::string& subject, const std::string& url,
                                     const MarketDataClient::Headers& headers = {}) {
  try {
    HttpResponse response = MarketDataClient::get(url, kPriceRequestTimeout, headers);
    if (response.status != 200 || isBlankPrice(response.body)) return std::nullopt;
    return std::move(response.body);
  } catch (const std::exception& error) {
    MarketDataClient::logFailure(source, subject, error);
    return std::nullopt;
  }
}

// `read` of an answer from `source`; an unreadable answer is logged with its
// source and passed on.
template <typename Read>
Price readAnswer(std::string_view source, const std::string& subject, Read read) {
  try {
    return read();
  } catch (const UnreadableAnswer& error) {
    MarketDataClient::logFailure(source, subject, error);
    throw;
  }
}

std::string yahooChartUrl(const std::string& ticker) {
  return MarketDataClient::baseUrl(MarketDataService::yahoo) + "/v8/finance/chart/" + percentEncode(ticker);
}

// The daily series of the first Stooq candidate that has one.
std::vector<DailyClose> stooqSeries(const std::string& ticker) {
  const std::string symbol = asciiLowerCase(ticker);
  for (const std::string& candidate : {symbol, symbol + ".us"}) {
    const auto text = fetchText(kStooq, candidate,
                                MarketDataClient::baseUrl(MarketDataService::stooq) + "/q/d/l/?s=" +
                                    percentEncode(candidate) + "&i=d");
    if (!text) continue;
    auto series = parseStooqCsvCloseSeries(*text);
    if (!series.empty()) return series;
  }
  return {};
}

Price stockPriceFromStooq(const std::string& ticker) {
  const auto series = stooqSeries(ticker);
  return series.empty() ? std::nullopt : Price(series.back().close);
}

// The close of the last day on or before `date`; the first close when every day is later.
Price stockHistoricalPriceFromStooq(const std::string& ticker, LocalDateTime date) {
  const auto series = stooqSeries(ticker);
  if (series.empty()) return std::nullopt;
  const LocalDateTime target = midnightOf(date);
  for (auto entry = series.rbegin(); entry != series.rend(); ++entry) {
    if (entry->day <= target) return entry->close;
  }
  return series.front().close;
}

// An answer in another form than documented ends the stock lookup with no
// price (it was logged where it was read); the router then asks CoinGecko.
Price unlessUnreadable(const std::function<Price()>& lookup) {
  try {
    return lookup();
  } catch (const UnreadableAnswer&) {
    return std::nullopt;
  }
}

Price stockPrice(const std::string& ticker) {
  return unlessUnreadable([&]() -> Price {
    const std::string yahoo = MarketDataClient::baseUrl(MarketDataService::yahoo);
    if (auto text = fetchText(kYahooQuote, ticker, yahoo + "/v7/finance/quote?symbols=" + percentEncode(ticker),
                              kYahooHeaders)) {
      if (Price price = readAnswer(kYahooQuote, ticker, [&] { return priceFromQuote(*text); })) return price;
    }
    if (auto text = fetchText(kYahooChart, ticker, yahooChartUrl(ticker), kYahooHeaders)) {
      if (Price price = readAnswer(kYahooChart, ticker, [&] { return latestPriceFromChart(*text); })) return price;
    }
    return stockPriceFromStooq(ticker);
  });
}

std::int64_t epochSeconds(LocalDateTime value) {
  return Clock::toEpochMilliseconds(value) / 1000;
}

Price stockHistoricalPrice(const std::string& ticker, LocalDateTime date) {
  return unlessUnreadable([&]() -> Price {
    const std::int64_t at = epochSeconds(date);
    const std::string url = yahooChartUrl(ticker) + "?period1=" + std::to_string(at - 604800) +
                            "&period2=" + std::to_string(at + 86400) + "&interval=1d";
    if (auto text = fetchText(kYahooChart, ticker, url, kYahooHeaders)) {
      if (Price price = readAnswer(kYahooChart, ticker, [&] { return historicalPriceFromChart(*text); })) {
        return price;
      }
    }
    return stockHistoricalPriceFromStooq(ticker, date);
  });
}

std::string coinGeckoUrl(const std::string& pathAndQuery) {
  return MarketDataClient::baseUrl(MarketDataService::coinGecko) + "/api/v3" + pathAndQuery;
}

Price cryptoPrice(const std::string& ticker) {
  const std::string id = tickers::coinGeckoId(ticker);
  try {
    const HttpResponse response = MarketDataClient::get(
        coinGeckoUrl("/simple/price?ids=" + percentEncode(id) + "&vs_currencies=usd"), kSimplePriceTimeout);
    if (response.status != 200) return std::nullopt;
    const PlainJson data = parseJson(response.body);
    const PlainJson* coin = member(data, id.c_str());
    const PlainJson* usd = coin ? member(*coin, "usd") : nullptr;
    return usd ? Price(numberOf(*usd)) : std::nullopt;
  } catch (const std::exception& error) {
    MarketDataClient::logFailure(kCoinGeckoPrice, id, error);
    return std::nullopt;
  }
}

// "31-01-2024": day, month and year of `date`.
std::string coinGeckoDate(LocalDateTime date) {
  const std::string iso = toIsoDate(date);
  return iso.substr(8, 2) + "-" + iso.substr(5, 2) + "-" + iso.substr(0, 4);
}

Price coinHistoryPrice(const HttpResponse& response) {
  const PlainJson data = parseJson(response.body);
  const PlainJson* market = member(data, "market_data");
  const PlainJson* current = market ? member(*market, "current_price") : nullptr;
  const PlainJson* usd = current ? member(*current, "usd") : nullptr;
  return usd ? Price(numberOf(*usd)) : std::nullopt;
}

Price cryptoHistoricalPrice(const std::string& ticker, LocalDateTime date) {
  const std::string id = tickers::coinGeckoId(ticker);
  const std::string url = coinGeckoUrl("/coins/" + percentEncode(id) + "/history?date=" + coinGeckoDate(date));
  for (int attempt = 1; attempt <= kCoinHistoryAttempts; ++attempt) {
    try {
      const HttpResponse response = MarketDataClient::get(url, kPriceRequestTimeout);
      if (response.status == 429) {
        Clock::sleepFor(std::chrono::seconds(2 * attempt));  // rate limited: back off
        continue;
      }
      if (response.status != 200) return std::nullopt;
      return coinHistoryPrice(response);
    } catch (const std::exception& error) {
      MarketDataClient::logFailure(kCoinGeckoHistory, id, error);
      if (attempt < kCoinHistoryAttempts) Clock::sleepFor(std::chrono::seconds(attempt));
    }
  }
  return std::nullopt;
}

// ---- Routing --------------------------------------------------------------

using Source = std::function<Price(const std::string& ticker)>;

// Crypto assets are asked as "<base>-USD" of the stock source, then by base of
// CoinGecko; other assets by ticker of both. Nothing escapes as an error.
Price route(std::string_view ticker, std::string_view assetClass, const Source& stockSource,
            const Source& cryptoSource) {
  try {
    const std::string normalized = tickers::normalizeTicker(ticker);
    if (normalized.empty()) return std::nullopt;
    const bool crypto = tickers::isCryptoAssetClass(asciiLowerCase(assetClass)) ||
                        tickers::takesCryptoRoute(normalized);
    const std::string asked = crypto ? tickers::normalizeCryptoBaseTicker(normalized) : normalized;
    if (Price price = stockSource(crypto ? asked + "-USD" : asked)) return price;
    return cryptoSource(asked);
  } catch (const std::exception& error) {
    MarketDataClient::logFailure("price look-up", std::string(ticker), error);
    return std::nullopt;
  }
}

}  // namespace
std::optional<double> AssetPriceService::getPriceBlocking(std::string_view ticker, std::string_view assetClass) {
  return route(ticker, assetClass, stockPrice, cryptoPrice);
}

std::optional<double> AssetPriceService::getHistoricalPriceBlocking(std::string_view ticker,
                                                               std::string_view assetClass,
                                                               LocalDateTime date) {
  return route(
      ticker, assetClass, [date](const std::string& t) { return stockHistoricalPrice(t, date); },
      [date](const std::string& t) { return cryptoHistoricalPrice(t, date); });
}

Task<std::optional<double>> AssetPriceService::getPrice(std::string ticker, std::string assetClass) {
  return runInBackground([ticker = std::move(ticker), assetClass = std::move(assetClass)] {
    return getPriceBlocking(ticker, assetClass);
  });
}

Task<std::optional<double>> AssetPriceService::getHistoricalPrice(std::string ticker, std::string assetClass,
                                                                  LocalDateTime date) {
  return runInBackground([ticker = std::move(ticker), assetClass = std::move(assetClass), date] {
    return getHistoricalPriceBlocking(ticker, assetClass, date);
  });
}

}  // namespace vandrelle
