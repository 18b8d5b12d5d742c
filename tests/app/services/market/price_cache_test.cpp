/*
 * Tests the price cache against a local chart server and a throwaway database: batch fetching with
 * pauses, reuse of cached rows, the crypto rule that always fetches again, and what gets written
 * or logged. Each test builds a MarketDataWorld and a PriceDatabase. The MarketDataWorld's server
 * answers chart requests and records them along with the cache's pauses. The PriceDatabase's
 * jobs() callable is handed to PriceCache, so every read and write the cache makes goes to that
 * database. Where a handler echoes the request's period1 as the close, each returned price shows
 * which window was asked for.
 */
#include "app/services/market/price_cache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <charconv>
#include <thread>

#include "app/database/app_database.h"
#include "tests/app/services/market/market_data_world.h"
#include "platform/clock/iso_date_time.h"
#include "tests/support/temp_data_home.h"

namespace vandrelle {
namespace {

using namespace std::chrono_literals;
using testkit::jsonAnswer;
using testkit::MarketDataWorld;
using testkit::RecordedRequest;

// The store's database in a temporary application-support folder.
class PriceDatabase {
 public:
  // Wraps the database in the job runner that PriceCache takes. The lambda captures this, so it
  // must not outlive the PriceDatabase.
  PriceCache::Jobs jobs() {
    return [this](std::function<void(SqlSession&)> job) { return database_.run(std::move(job)); };
  }

  // Blocks until the query finishes. Ordering by ticker, then date, keeps the row indexes stable
  // for the assertions.
  std::vector<SqlRow> rows() {
    return database_
        .run([](SqlSession& session) {
          return session.query("SELECT * FROM \"asset_price_cache\" ORDER BY \"ticker\", \"date\"");
        })
        .wait();
  }

  void store(const std::string& ticker, const std::string& assetClass, LocalDateTime date, double price) {
    database_.run([=](SqlSession& session) { PriceCache::storePrice(session, ticker, assetClass, date, price); })
        .wait();
  }

 private:
  testkit::TempDataHome home_;
  // Declared after home_, so the temporary folder exists before the database opens and is removed
  // only after the database is destroyed.
  AppDatabase database_{openConnection()};
};

std::int64_t periodStart(const RecordedRequest& request) {
  // Skips past the eight characters of "period1=" to the digits. from_chars stops at the first
  // non-digit and leaves value at 0 if no digits follow.
  const auto at = request.query.find("period1=") + 8;
  std::int64_t value = 0;
  std::from_chars(request.query.data() + at, request.query.data() + request.query.size(), value);
  return value;
}

// The price the local Yahoo answers for a day: its window's start in seconds.
double priceServedFor(LocalDateTime date) {
  // Converts milliseconds to seconds, then subtracts 604800. The result is the period1 the cache
  // is expected to send for that date, which the echoing handlers return as the close.
  return static_cast<double>(Clock::toEpochMilliseconds(date) / 1000 - 604800);
}

// A minimal chart body with a single close value nested under result, indicators and quote.
testkit::CannedResponse chartAnswer(double close) {
  return jsonAnswer(R"({"chart":{"result":[{"indicators":{"quote":[{"close":[)" + std::to_string(close) +
                    "]}]}}]}}");
}

// Gives the last day of each month at midnight, starting from January 2023. For example,
// monthEnds(3) gives 2023-01-31, 2023-02-28 and 2023-03-31.
std::vector<LocalDateTime> monthEnds(int count) {
  using namespace std::chrono;
  std::vector<LocalDateTime> dates;
  year_month month = 2023y / January;
  for (int i = 0; i < count; ++i, month += months{1}) {
    dates.push_back(LocalDateTime{local_days{month / last}.time_since_epoch()});
  }
  return dates;
}

TEST(PriceCache, FetchesSeventeenDatesInBatchesOfEightWithPauses) {
  MarketDataWorld world;
  PriceDatabase database;
  std::atomic<int> inFlight = 0;
  std::atomic<int> mostInFlight = 0;
  world.server.handle("/v8/finance/chart/", [&](const RecordedRequest& request) {
    const int now = ++inFlight;
    // Raises mostInFlight to now if now is larger. A failed compare_exchange_weak reloads seen, so
    // the loop retries until the stored value is at least now.
    for (int seen = mostInFlight; now > seen && !mostInFlight.compare_exchange_weak(seen, now);) {
    }
    // Holding each request open keeps several in flight at once, so the peak reflects real
    // concurrency.
    std::this_thread::sleep_for(30ms);
    --inFlight;
    return chartAnswer(static_cast<double>(periodStart(request)));
  });
  auto dates = monthEnds(17);
  // There are now 18 dates but only 17 distinct ones, so both the result map and the request count
  // must stay at 17.
  dates.push_back(dates[3]);  // asked twice, fetched once

  const auto prices = PriceCache::getPricesForDates(database.jobs(), "VOO", "etf", dates);

  ASSERT_EQ(17u, prices.size());
  for (const auto& date : dates) EXPECT_EQ(priceServedFor(date), prices.at(date)) << toIsoDate(date);
  EXPECT_EQ(17u, world.server.requests().size());
  // Seventeen fetches in batches of 8 make batches of 8, 8 and 1. There is a 120 ms pause between
  // batches and none after the last, and requestsAtSleeps shows the pauses came after 8 and 16
  // requests.
  EXPECT_EQ((std::vector<std::chrono::microseconds>{120ms, 120ms}), world.sleeps());
  EXPECT_EQ((std::vector<std::size_t>{8, 16}), world.requestsAtSleeps());
  // No more than one batch is in flight at a time, and at least two requests overlap, so requests
  // within a batch run in parallel.
  EXPECT_LE(mostInFlight.load(), 8);
  EXPECT_GE(mostInFlight.load(), 2);
  EXPECT_EQ(17u, database.rows().size());
}

TEST(PriceCache, CachedDatesAreNotFetchedAgain) {
  MarketDataWorld world;
  PriceDatabase database;
  world.server.handle("/v8/finance/chart/",
                      [](const RecordedRequest& request) { return chartAnswer(static_cast<double>(periodStart(request))); });
  const auto dates = monthEnds(3);
  database.store("VOO", "etf", dates[0], 400.0);
  database.store("VOO", "etf", dates[1], 410.0);
  // Cache rows are keyed by asset class as well, so this row does not count for "etf" and dates[2]
  // is still fetched.
  database.store("VOO", "stocks", dates[2], 1.0);  // another asset class: not this holding's price

  const auto prices = PriceCache::getPricesForDates(database.jobs(), "VOO", "etf", dates);

  EXPECT_EQ(400.0, prices.at(dates[0]));
  EXPECT_EQ(410.0, prices.at(dates[1]));
  EXPECT_EQ(priceServedFor(dates[2]), prices.at(dates[2]));
  // Only dates[2] was fetched. It is then stored, so the repeat call below is served wholly from
  // the cache.
  ASSERT_EQ(1u, world.server.requests().size());
  world.server.clearRequests();
  EXPECT_EQ(prices, PriceCache::getPricesForDates(database.jobs(), "VOO", "etf", dates));
  EXPECT_TRUE(world.server.requests().empty());
}

TEST(PriceCache, CryptoHoldingsAlwaysFetchAgain) {
  struct Case {
    const char* symbol;
    const char* assetClass;
    std::size_t fetched;
  };
  // PEPE passes neither ticker rule in the ticker rules table, so its refetch comes from the class
  // "Cryptos", even though tickers::isCryptoAssetClass rejects capitalised names. BRK-B takes the
  // crypto route for price lookups yet still reads its cached rows.
  const std::vector<Case> cases{
      {"BTC", "crypto", 2},      // always fetched
      {"SOLUSD", "stocks", 2},   // crypto by its look
      {"PEPE", "Cryptos", 2},    // crypto by its class
      {"BRK-B", "stocks", 0},    // a share class reads the cache
  };
  for (const auto& c : cases) {
    // A fresh server and database for each case keeps request counts and rows from carrying over
    // between cases.
    MarketDataWorld world;
    PriceDatabase database;
    world.server.handle("/v8/finance/chart/", [](const RecordedRequest&) { return chartAnswer(5.0); });
    const auto dates = monthEnds(2);
    for (const auto& date : dates) database.store(c.symbol, c.assetClass, date, 1.0);
    const auto prices = PriceCache::getPricesForDates(database.jobs(), c.symbol, c.assetClass, dates);
    // Both dates get a price either way; only the source of the price differs.
    EXPECT_EQ(2u, prices.size()) << c.symbol;
    EXPECT_EQ(c.fetched, world.server.requests().size()) << c.symbol;
  }
}

TEST(PriceCache, DatesWithoutAPriceAreLeftOut) {
  MarketDataWorld world;
  PriceDatabase database;
  const auto dates = monthEnds(2);
  world.server.handle("/v8/finance/chart/", [&](const RecordedRequest& request) {
    // A 404 for the first date's window leaves that date without a price.
    if (periodStart(request) == priceServedFor(dates[0])) return jsonAnswer("{}", 404);
    return chartAnswer(static_cast<double>(periodStart(request)));
  });
  const auto prices = PriceCache::getPricesForDates(database.jobs(), "VOO", "etf", dates);
  EXPECT_EQ(0u, prices.count(dates[0]));
  EXPECT_EQ(priceServedFor(dates[1]), prices.at(dates[1]));
  // Only the priced date gets a row; a missing price writes nothing.
  EXPECT_EQ(1u, database.rows().size());
}

TEST(PriceCache, NoRowIsWrittenForADayAfterToday) {
  MarketDataWorld world;
  PriceDatabase database;
  // Fixes now so that the future-date check and the last_updated stamp are predictable.
  Clock::setNowForTesting(localDateTime(2024, 6, 15, 9, 30, 5, 250));
  world.server.handle("/v8/finance/chart/", [](const RecordedRequest&) { return chartAnswer(77.5); });

  // June 30 is after the fixed today, June 15, so the price is still returned but is not cached.
  EXPECT_EQ(77.5, PriceCache::fetchAndCachePrice(database.jobs(), "VOO", "etf", localDate(2024, 6, 30)));
  EXPECT_TRUE(database.rows().empty());

  // 23:00 is later than the fixed 09:30 but falls on the same date, so it counts as today and is
  // written. The date column keeps only the day, while last_updated records the fixed now to the
  // millisecond.
  EXPECT_EQ(77.5, PriceCache::fetchAndCachePrice(database.jobs(), "VOO", "etf", localDateTime(2024, 6, 15, 23, 0)));
  const auto rows = database.rows();
  ASSERT_EQ(1u, rows.size());
  EXPECT_EQ("VOO", rows[0].text("ticker"));
  EXPECT_EQ("etf", rows[0].text("asset_class"));
  EXPECT_EQ("2024-06-15", rows[0].text("date"));
  EXPECT_EQ(77.5, rows[0].real("price"));
  EXPECT_EQ("2024-06-15T09:30:05.250", rows[0].text("last_updated"));
}

TEST(PriceCache, ANewFetchReplacesTheRow) {
  MarketDataWorld world;
  PriceDatabase database;
  const LocalDateTime day = localDate(2024, 5, 31);
  database.store("VOO", "etf", day, 1.0);
  world.server.handle("/v8/finance/chart/", [](const RecordedRequest&) { return chartAnswer(2.0); });
  // The fetch ignores the cached 1.0 and overwrites it, rather than adding a second row for the
  // same ticker, class and date.
  EXPECT_EQ(2.0, PriceCache::fetchAndCachePrice(database.jobs(), "VOO", "etf", day));
  const auto rows = database.rows();
  ASSERT_EQ(1u, rows.size());
  EXPECT_EQ(2.0, rows[0].real("price"));
}

TEST(PriceCache, FailedWriteIsLoggedAndGivesNoPrice) {
  MarketDataWorld world;
  testkit::TempDirectory folder;
  // A database file without the cache table: every write fails.
  SqlConnection bare({.locateFile = [&] { return folder.path() / "bare.db"; }});
  world.server.handle("/v8/finance/chart/", [](const RecordedRequest&) { return chartAnswer(3.0); });
  ::testing::internal::CaptureStderr();
  const auto price = PriceCache::fetchAndCachePrice(
      [&](std::function<void(SqlSession&)> job) { return bare.run(std::move(job)); }, "VOO", "etf", localDate(2024, 5, 31));
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::nullopt, price);
  // Position 0 means the log starts with this prefix. The database's own error text, which names
  // the table, follows it.
  EXPECT_EQ(0u, log.find("Error fetching price for VOO: ")) << log;
  EXPECT_NE(std::string::npos, log.find("asset_price_cache")) << log;
}

}  // namespace
}  // namespace vandrelle
