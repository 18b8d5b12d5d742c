/*
 * Tests AssetPriceService against a MarketDataWorld that serves canned answers and records each
 * request. For a current price, the sources are asked in this order: Yahoo quote, Yahoo chart,
 * Stooq CSV under the bare symbol and then under ".us", and CoinGecko simple price. For a past
 * price, the order is the Yahoo chart over a date window, both Stooq forms, and CoinGecko coin
 * history. The tests cover how tickers are normalised and encoded, which answers count as a price,
 * when a source is skipped, backoff and timeouts, and delivery of the task forms on the main loop.
 */
#include "app/services/market/asset_price_service.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "tests/app/services/market/market_data_world.h"
#include "platform/clock/iso_date_time.h"
#include "tests/support/main_loop_pump.h"

namespace vandrelle {
namespace {

using namespace std::chrono_literals;
using testkit::csvAnswer;
using testkit::jsonAnswer;
using testkit::MarketDataWorld;

const LocalDateTime kJanuary31 = localDate(2024, 1, 31);

// The window runs from seven days before the date (604800 seconds) to one day after it (86400
// seconds), in epoch seconds at a daily interval.
std::string yahooWindow(LocalDateTime date) {
  const auto seconds = Clock::toEpochMilliseconds(date) / 1000;
  return "?period1=" + std::to_string(seconds - 604800) + "&period2=" + std::to_string(seconds + 86400) +
         "&interval=1d";
}

// A ticker and asset class with every request target expected, in order, when no source answers.
struct RouteCase {
  const char* ticker;
  const char* assetClass;
  std::vector<std::string> expected;
};

TEST(AssetPriceService, CurrentPriceAsksEverySourceInOrderWhenNoneAnswers) {
  // " btc " is trimmed and asked as BTC-USD and as the coin id "bitcoin", though its class is
  // "stocks". "BRK-B" is asked as BRK-USD and "brk", and "^" is sent as %5E. A blank ticker makes
  // no request at all.
  const std::vector<RouteCase> cases{
      {" btc ", "stocks",
       {"/v7/finance/quote?symbols=BTC-USD", "/v8/finance/chart/BTC-USD", "/q/d/l/?s=btc-usd&i=d",
        "/q/d/l/?s=btc-usd.us&i=d", "/api/v3/simple/price?ids=bitcoin&vs_currencies=usd"}},
      {"AAPL", "stocks",
       {"/v7/finance/quote?symbols=AAPL", "/v8/finance/chart/AAPL", "/q/d/l/?s=aapl&i=d", "/q/d/l/?s=aapl.us&i=d",
        "/api/v3/simple/price?ids=aapl&vs_currencies=usd"}},
      {"BRK-B", "stocks",
       {"/v7/finance/quote?symbols=BRK-USD", "/v8/finance/chart/BRK-USD", "/q/d/l/?s=brk-usd&i=d",
        "/q/d/l/?s=brk-usd.us&i=d", "/api/v3/simple/price?ids=brk&vs_currencies=usd"}},
      {"pepe", "Crypto",
       {"/v7/finance/quote?symbols=PEPE-USD", "/v8/finance/chart/PEPE-USD", "/q/d/l/?s=pepe-usd&i=d",
        "/q/d/l/?s=pepe-usd.us&i=d", "/api/v3/simple/price?ids=pepe&vs_currencies=usd"}},
      {"^gspc", "etf",
       {"/v7/finance/quote?symbols=%5EGSPC", "/v8/finance/chart/%5EGSPC", "/q/d/l/?s=%5Egspc&i=d",
        "/q/d/l/?s=%5Egspc.us&i=d", "/api/v3/simple/price?ids=%5Egspc&vs_currencies=usd"}},
      {"   ", "stocks", {}},
  };
  for (const auto& c : cases) {
    MarketDataWorld world;
    EXPECT_EQ(std::nullopt, AssetPriceService::getPriceBlocking(c.ticker, c.assetClass)) << c.ticker;
    EXPECT_EQ(c.expected, world.targets()) << c.ticker;
  }
}

TEST(AssetPriceService, HistoricalPriceAsksEverySourceInOrderWhenNoneAnswers) {
  // The coin history date is written day-month-year. "SOL/USDT" is asked as SOL-USD, with the coin
  // id "solana".
  const std::vector<RouteCase> cases{
      {"AAPL", "stocks",
       {"/v8/finance/chart/AAPL" + yahooWindow(kJanuary31), "/q/d/l/?s=aapl&i=d", "/q/d/l/?s=aapl.us&i=d",
        "/api/v3/coins/aapl/history?date=31-01-2024"}},
      {"SOL/USDT", "crypto",
       {"/v8/finance/chart/SOL-USD" + yahooWindow(kJanuary31), "/q/d/l/?s=sol-usd&i=d",
        "/q/d/l/?s=sol-usd.us&i=d", "/api/v3/coins/solana/history?date=31-01-2024"}},
  };
  for (const auto& c : cases) {
    MarketDataWorld world;
    EXPECT_EQ(std::nullopt, AssetPriceService::getHistoricalPriceBlocking(c.ticker, c.assetClass, kJanuary31))
        << c.ticker;
    EXPECT_EQ(c.expected, world.targets()) << c.ticker;
  }
}

TEST(AssetPriceService, YahooIsAskedAsABrowser) {
  MarketDataWorld world;
  world.server.answer("GET", "/v7/finance/quote",
                      jsonAnswer(R"({"quoteResponse":{"result":[{"symbol":"AAPL","regularMarketPrice":187}]}})"));
  EXPECT_EQ(187.0, AssetPriceService::getPriceBlocking("aapl", "stocks"));
  const auto requests = world.server.requests();
  // The quote answered, so no other source was asked.
  ASSERT_EQ(1u, requests.size());
  EXPECT_EQ("Mozilla/5.0", requests[0].headers.at("User-Agent"));
}

TEST(AssetPriceService, ChartWithoutRegularPriceGivesLastNonNullClose) {
  MarketDataWorld world;
  world.server.answer("GET", "/v8/finance/chart/AAPL", jsonAnswer(R"({"chart":{"result":[{
      "meta":{"symbol":"AAPL","currency":"USD"},
      "indicators":{"quote":[{"close":[180.5,181.25,null]}]}}],"error":null}})"));
  EXPECT_EQ(181.25, AssetPriceService::getPriceBlocking("AAPL", "stocks"));
  // The quote went unanswered and the chart gave the price: two requests. The trailing null close
  // is skipped, so the price is 181.25.
  EXPECT_EQ(2u, world.server.requests().size());
}

TEST(AssetPriceService, ChartRegularPriceWinsOverCloses) {
  MarketDataWorld world;
  world.server.answer("GET", "/v8/finance/chart/AAPL", jsonAnswer(R"({"chart":{"result":[{
      "meta":{"regularMarketPrice":190.1},"indicators":{"quote":[{"close":[180.5]}]}}]}})"));
  EXPECT_EQ(190.1, AssetPriceService::getPriceBlocking("AAPL", "stocks"));
}

TEST(AssetPriceService, ChartOfOnlyNullClosesFallsThroughToStooq) {
  MarketDataWorld world;
  world.server.answer("GET", "/v8/finance/chart/AAPL",
                      jsonAnswer(R"({"chart":{"result":[{"meta":{},"indicators":{"quote":[{"close":[null,null]}]}}]}})"));
  world.server.answer("GET", "/q/d/l/", csvAnswer("Date,Open,High,Low,Close,Volume\n"
                                                  "2024-06-13,210,214,209,213.5,1000\n"
                                                  "2024-06-14,213,215,211,212.49,1200\n"));
  EXPECT_EQ(212.49, AssetPriceService::getPriceBlocking("AAPL", "stocks"));
  EXPECT_EQ("/q/d/l/?s=aapl&i=d", world.targets().back());
}

// The adjusted close is another figure than the close, not a stand-in for it:
// a window without a close falls through to Stooq.
TEST(AssetPriceService, HistoricalChartUsesTheCloseNeverTheAdjustedClose) {
  struct Case {
    const char* body;
    std::optional<double> expected;
    std::vector<std::string> paths;
  };
  // Case one takes 11.0, the last close that is not null, never the adjusted 9.0. Cases two and
  // three have no usable close, so Stooq's 212.49 is taken despite an adjusted close being
  // present.
  const std::vector<Case> cases{
      {R"({"chart":{"result":[{"indicators":{"quote":[{"close":[10.0,11.0,null]}],"adjclose":[{"adjclose":[9.0]}]}}]}})",
       11.0, {"/v8/finance/chart/MSFT"}},
      {R"({"chart":{"result":[{"indicators":{"quote":[{"close":[]}],"adjclose":[{"adjclose":[8.5,null]}]}}]}})",
       212.49, {"/v8/finance/chart/MSFT", "/q/d/l/"}},
      {R"({"chart":{"result":[{"indicators":{"quote":[{"close":[null]}],"adjclose":[{"adjclose":[7]}]}}]}})",
       212.49, {"/v8/finance/chart/MSFT", "/q/d/l/"}},
  };
  for (const auto& c : cases) {
    MarketDataWorld world;
    world.server.answer("GET", "/v8/finance/chart/MSFT", jsonAnswer(c.body));
    world.server.answer("GET", "/q/d/l/", csvAnswer("Date,Open,High,Low,Close,Volume\n"
                                                    "2024-01-30,210,214,209,212.49,1000\n"));
    EXPECT_EQ(c.expected, AssetPriceService::getHistoricalPriceBlocking("MSFT", "stocks", kJanuary31)) << c.body;
    std::vector<std::string> paths;
    for (const auto& request : world.server.requests()) paths.push_back(request.path);
    EXPECT_EQ(c.paths, paths) << c.body;
  }
}

// A price is a finite number above 0; an answer with any other is unreadable.
TEST(AssetPriceService, PricesThatAreNotFiniteAndPositiveGiveNoPrice) {
  // "1e400" overflows a double to infinity, and "-0.0" and "0" are not above 0. Each figure is
  // tried against the Yahoo quote, CoinGecko, and a Stooq line.
  for (const char* figure : {"-1.25", "0", "-0.0", "1e400"}) {
    {
      MarketDataWorld world;
      world.server.answer("GET", "/v7/finance/quote",
                          jsonAnswer(std::string(R"({"quoteResponse":{"result":[{"regularMarketPrice":)") + figure +
                                     "}]}}"));
      EXPECT_EQ(std::nullopt, AssetPriceService::getPriceBlocking("AAPL", "stocks")) << figure;
      // An unreadable stock answer skips to CoinGecko.
      EXPECT_EQ("/api/v3/simple/price?ids=aapl&vs_currencies=usd", world.targets().back()) << figure;
    }
    {
      MarketDataWorld world;
      world.server.answer("GET", "/api/v3/simple/price",
                          jsonAnswer(std::string(R"({"bitcoin":{"usd":)") + figure + "}}"));
      world.server.answer("GET", "/api/v3/coins/bitcoin/history",
                          jsonAnswer(std::string(R"({"market_data":{"current_price":{"usd":)") + figure + "}}}"));
      EXPECT_EQ(std::nullopt, AssetPriceService::getPriceBlocking("BTC", "crypto")) << figure;
      EXPECT_EQ(std::nullopt, AssetPriceService::getHistoricalPriceBlocking("BTC", "crypto", kJanuary31)) << figure;
    }
    {
      // Stooq lines with such a close are skipped like any unreadable line.
      MarketDataWorld world;
      world.server.answer("GET", "/q/d/l/", csvAnswer(std::string("Date,Open,High,Low,Close,Volume\n"
                                                                  "2024-01-29,1,1,1,5.5,1\n"
                                                                  "2024-01-30,1,1,1,") +
                                                      figure + ",1\n"));
      // The line with the bad figure is skipped, so the earlier close of 5.5 is used.
      EXPECT_EQ(5.5, AssetPriceService::getPriceBlocking("AAPL", "stocks")) << figure;
    }
  }
}

TEST(AssetPriceService, EachFailedSourceIsLoggedWithItsError) {
  MarketDataWorld world;
  world.server.answer("GET", "/v7/finance/quote", jsonAnswer("<html>down</html>"));
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(std::nullopt, AssetPriceService::getPriceBlocking("AAPL", "stocks"));
  // With a 1 ms limit, the CoinGecko request that never answers times out and is logged with the
  // client's timeout text.
  MarketDataClient::setTimeoutLimitForTesting(1ms);
  testkit::CannedResponse stalled;
  stalled.neverAnswer = true;
  world.server.answer("GET", "/api/v3/simple/price", stalled);
  EXPECT_EQ(std::nullopt, AssetPriceService::getPriceBlocking("BTC", "crypto"));
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, log.find("Market data: Yahoo quote for AAPL failed: not JSON")) << log;
  EXPECT_NE(std::string::npos, log.find("Market data: CoinGecko simple price for bitcoin failed: GET ")) << log;
  EXPECT_NE(std::string::npos, log.find("Timeout was reached")) << log;
}

TEST(AssetPriceService, UnreadableStockAnswerSkipsToCoinGecko) {
  // Each answer arrives but cannot be read: HTML, a price given as a string, or an empty chart
  // result.
  const std::vector<std::pair<std::string, std::string>> answers{
      {"/v7/finance/quote", "<html>not json</html>"},
      {"/v7/finance/quote", R"({"quoteResponse":{"result":[{"regularMarketPrice":"187"}]}})"},
      {"/v8/finance/chart/AAPL", R"({"chart":{"result":[]}})"},
  };
  for (const auto& [path, body] : answers) {
    MarketDataWorld world;
    world.server.answer("GET", path, jsonAnswer(body));
    world.server.answer("GET", "/api/v3/simple/price", jsonAnswer(R"({"aapl":{"usd":3}})"));
    EXPECT_EQ(3.0, AssetPriceService::getPriceBlocking("AAPL", "stocks")) << body;
    const auto targets = world.targets();
    EXPECT_EQ("/api/v3/simple/price?ids=aapl&vs_currencies=usd", targets.back()) << body;
    // After an answer that cannot be read, Stooq is never asked.
    for (const auto& target : targets) EXPECT_EQ(std::string::npos, target.find("/q/d/l/")) << body;
  }
}

TEST(AssetPriceService, StooqHistoricalPriceIsTheCloseOnOrBeforeTheDay) {
  struct Case {
    LocalDateTime date;
    double expected;
  };
  // The price is the last close on or before the date. A date before the first row takes the first
  // close, and a date after the last row takes the last close.
  const std::vector<Case> cases{
      {localDate(2024, 1, 2), 100.0},               // before the first row: the first close
      {localDate(2024, 1, 5), 100.0},               // the first row's own day
      {localDateTime(2024, 1, 7, 18, 30), 102.0},   // a weekend: the Friday before
      {localDate(2024, 1, 8), 103.0},
      {localDate(2024, 3, 1), 103.0},               // after the last row: the last close
  };
  for (const auto& c : cases) {
    MarketDataWorld world;
    // CRLF endings, a line without fields, a close that is not a number and a blank line are all
    // skipped. This leaves closes of 100, 102 and 103.
    world.server.answer("GET", "/q/d/l/", csvAnswer("Date,Open,High,Low,Close,Volume\r\n"
                                                    "2024-01-05,99,101,98,100,500\r\n"
                                                    "bad line\r\n"
                                                    "2024-01-06,1,1,1,not-a-number,1\r\n"
                                                    "2024-01-06,100,103,99,102,600\r\n"
                                                    "\r\n"
                                                    "2024-01-08,102,104,101,103,700\r\n"));
    EXPECT_EQ(c.expected, AssetPriceService::getHistoricalPriceBlocking("VOO", "etf", c.date)) << toIsoString(c.date);
  }
}

TEST(AssetPriceService, HeaderOnlyStooqAnswerTriesTheUsCandidate) {
  MarketDataWorld world;
  world.server.handle("/q/d/l/", [](const testkit::RecordedRequest& request) {
    // Only the bare-symbol query gets an answer with nothing below its header.
    if (request.query == "s=vwce&i=d") return csvAnswer("Date,Open,High,Low,Close,Volume\n");
    return csvAnswer("Date,Open,High,Low,Close,Volume\n2024-06-14,1,1,1,118.2,1\n");
  });
  EXPECT_EQ(118.2, AssetPriceService::getPriceBlocking("VWCE", "etf"));
  const auto targets = world.targets();
  // Quote, chart, bare Stooq and Stooq ".us"; the ".us" answer ends the search before CoinGecko.
  ASSERT_EQ(4u, targets.size());
  EXPECT_EQ("/q/d/l/?s=vwce&i=d", targets[2]);
  EXPECT_EQ("/q/d/l/?s=vwce.us&i=d", targets[3]);
}

TEST(AssetPriceService, NoDataStooqAnswerCountsAsEmpty) {
  MarketDataWorld world;
  world.server.answer("GET", "/q/d/l/", csvAnswer("No data"));
  EXPECT_EQ(std::nullopt, AssetPriceService::getPriceBlocking("ZZZZ", "stocks"));
  // "No data" is read as empty, so all five sources are asked.
  EXPECT_EQ(5u, world.server.requests().size());
}

TEST(AssetPriceService, CoinGeckoSimplePriceReadsTheCoinsDollarPrice) {
  MarketDataWorld world;
  world.server.answer("GET", "/api/v3/simple/price", jsonAnswer(R"({"bitcoin":{"usd":67123.5}})"));
  EXPECT_EQ(67123.5, AssetPriceService::getPriceBlocking("BTC", "crypto"));
}

// The expected waits grow with the attempt number. A rate limit (429) waits 2 s per attempt, and a
// body that cannot be read waits 1 s per attempt. So "unreadable, then rate limit" waits 1 s and
// then 2 × 2 s = 4 s. There are at most three attempts. A valid answer with no market data, or a
// 404, ends the lookup at once.
TEST(AssetPriceService, CoinHistoryBacksOffAfterRateLimits) {
  struct Case {
    const char* name;
    std::vector<testkit::CannedResponse> answers;  // one per attempt; the last repeats
    std::optional<double> expected;
    std::vector<std::chrono::microseconds> sleeps;
    int attempts;
  };
  const auto market = jsonAnswer(R"({"id":"bitcoin","market_data":{"current_price":{"usd":42500,"eur":39000}}})");
  const auto limited = jsonAnswer(R"({"status":{"error_code":429}})", 429);
  const auto garbled = jsonAnswer("<html>busy</html>");
  const std::vector<Case> cases{
      {"three rate limits", {limited}, std::nullopt, {2s, 4s, 6s}, 3},
      {"rate limit, then price", {limited, market}, 42500.0, {2s}, 2},
      {"unreadable bodies", {garbled}, std::nullopt, {1s, 2s}, 3},
      {"unreadable, rate limit, price", {garbled, limited, market}, 42500.0, {1s, 4s}, 3},
      {"no market data", {jsonAnswer(R"({"id":"bitcoin"})")}, std::nullopt, {}, 1},
      {"not found", {jsonAnswer("{}", 404)}, std::nullopt, {}, 1},
  };
  for (const auto& c : cases) {
    MarketDataWorld world;
    const LocalDateTime start = Clock::now();
    std::atomic<int> attempts = 0;
    world.server.handle("/api/v3/coins/", [&](const testkit::RecordedRequest&) {
      // Counts each request and clamps the index, so the last canned answer repeats.
      const std::size_t index = std::min<std::size_t>(attempts++, c.answers.size() - 1);
      return c.answers[index];
    });
    EXPECT_EQ(c.expected, AssetPriceService::getHistoricalPriceBlocking("BTC", "crypto", kJanuary31)) << c.name;
    EXPECT_EQ(c.sleeps, world.sleeps()) << c.name;
    std::chrono::microseconds waited{0};
    for (auto sleep : c.sleeps) waited += sleep;
    // The clock moves by exactly the sum of the recorded sleeps.
    EXPECT_EQ(start + waited, Clock::now()) << c.name;
    EXPECT_EQ(c.attempts, attempts) << c.name;
  }
}

TEST(AssetPriceService, CoinIdsArePercentEncoded) {
  MarketDataWorld world;
  EXPECT_EQ(std::nullopt, AssetPriceService::getHistoricalPriceBlocking("x&y", "crypto", kJanuary31));
  // The "&" of the coin id is sent as %26, so it cannot start a new query parameter.
  EXPECT_EQ("/api/v3/coins/x%26y/history?date=31-01-2024", world.targets().back());
}

TEST(AssetPriceService, StalledServerEndsWithinItsTimeOutWithNoPrice) {
  MarketDataWorld world;
  MarketDataClient::setTimeoutLimitForTesting(200ms);
  testkit::CannedResponse stalled;
  stalled.neverAnswer = true;
  // Every path stalls, so each source must end by its 200 ms limit.
  world.server.handle("/", [stalled](const testkit::RecordedRequest&) { return stalled; });
  const auto price = AssetPriceService::getPrice("AAPL", "stocks");
  // getPrice returns a task; the main loop is pumped until it is ready.
  ASSERT_TRUE(testkit::pumpUntil([&] { return price.isReady(); }));
  EXPECT_EQ(std::nullopt, price.wait());
  // All five current-price sources were asked once, and none of them gave a price.
  EXPECT_EQ(5u, world.server.requests().size());
}

TEST(AssetPriceService, TaskFormsDeliverOnTheMainLoop) {
  MarketDataWorld world;
  world.server.answer("GET", "/api/v3/coins/ethereum/history",
                      jsonAnswer(R"({"market_data":{"current_price":{"usd":2280.75}}})"));
  std::optional<double> delivered;
  // "eth" is asked under the coin id "ethereum", and the class "cryptocurrency" takes the coin
  // route.
  AssetPriceService::getHistoricalPrice("eth", "cryptocurrency", kJanuary31)
      .then([&](std::optional<double> price) { delivered = price; });
  // The then callback runs only while the main loop is pumped.
  ASSERT_TRUE(testkit::pumpUntil([&] { return delivered.has_value(); }));
  EXPECT_EQ(2280.75, *delivered);
}

}  // namespace
}  // namespace vandrelle
