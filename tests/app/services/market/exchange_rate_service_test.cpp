/*
 * Tests ExchangeRateService against one local HTTP server that answers Frankfurter-style `/latest`
 * requests for the EUR and USD bases and returns 404 for every other query. The fixture resets
 * storage and the service before each test, then sets up storage again, so each test starts with
 * empty memory slots and no stored rates. The tests cover what happens when the service is down or
 * returns an unreadable answer (the caller gets a map holding only the base at 1.0). They also
 * cover the hourly freshness of the per-base memory slots and of the stored preferences, the
 * conversion rule with its euro cross rate, refresh, refreshStale, the request hold and the
 * auto-refresh timer. TearDown releases any hold and resets the service. It then waits for one
 * more preference write before resetting storage, so that unawaited writes finish while the
 * temporary folder still exists.
 */
#include "app/services/market/exchange_rate_service.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

#include "tests/app/services/market/market_data_world.h"
#include "platform/clock/iso_date_time.h"
#include "platform/files/atomic_file.h"
#include "platform/http/request_hold.h"
#include "app/services/app_storage.h"
#include "app/services/preference_keys.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/scoped_environment_variable.h"
#include "tests/support/temp_data_home.h"

namespace vandrelle {
namespace {

using namespace std::chrono_literals;
using testkit::jsonAnswer;
using testkit::pumpUntil;
using testkit::pumpWait;
using testkit::RecordedRequest;
namespace keys = preference_keys;

// Both maps list their base at 1.0, as the service returns them. JPY appears only here, so a USD
// to JPY conversion has to take the euro cross rate.
const ExchangeRates kEuroRates{{"EUR", 1.0}, {"USD", 1.08}, {"GBP", 0.85}, {"JPY", 168.0}};
// The dollar rates lack JPY, which tests use to force a fallback to the euro slot.
const ExchangeRates kDollarRates{{"USD", 1.0}, {"EUR", 0.925}, {"GBP", 0.79}};

// Frankfurter's answer: the rates without the base itself.
std::string frankfurterBody(const std::string& base, const ExchangeRates& rates) {
  // "rates" starts as an empty object, so a map holding only the base still produces
  // `{"rates":{}}` rather than no key at all.
  nlohmann::json body{{"amount", 1.0}, {"base", base}, {"date", "2024-06-14"}, {"rates", nlohmann::json::object()}};
  for (const auto& [code, rate] : rates) {
    // The base is left out because the service adds it back at 1.0. The tests expect kEuroRates,
    // with its EUR entry, from an answer that never contained EUR.
    if (code != base) body["rates"][code] = rate;
  }
  return body.dump();
}

class ExchangeRateServiceTest : public ::testing::Test {
 protected:
  // home_ and world_ are members, so they already exist here. Resetting before init means storage
  // is set up inside this test's temporary home.
  void SetUp() override {
    AppStorage::resetForTesting();
    ExchangeRateService::resetForTesting();
    pumpWait(AppStorage::init());
    // Any base other than EUR or USD, such as XYZ or A&B, gets a 404, which the service treats as
    // a failed download.
    world_.server.handle("/latest", [](const RecordedRequest& request) {
      if (request.query == "from=EUR") return jsonAnswer(frankfurterBody("EUR", kEuroRates));
      if (request.query == "from=USD") return jsonAnswer(frankfurterBody("USD", kDollarRates));
      return jsonAnswer(R"({"message":"not found"})", 404);
    });
  }
  void TearDown() override {
    // Releases the hold so that a test which held requests does not leave them held for the next
    // test.
    RequestHold::release();
    ExchangeRateService::resetForTesting();
    // The service does not wait for its preference writes; one more write
    // completes only once they are on disk, before the folder goes.
    pumpWait(AppStorage::setString("test_writes_settled", "true"));
    AppStorage::resetForTesting();
  }

  std::vector<std::string> targets() const { return world_.targets(); }

  // Points the service at a port where nothing listens.
  void takeServiceDown() {
    // The server in the inner block is destroyed when the block ends. Its address then points at a
    // port with no listener, and the variable set here overrides the Frankfurter host set by
    // world_.
    std::string address;
    {
      testkit::LocalHttpServer gone;
      address = gone.baseUrl();
    }
    serviceDown_.emplace("VANDRELLE_FRANKFURTER_HOST", address);
  }

  // The text is stored as given, so tests can plant broken JSON or bad rates, as an earlier run
  // might have left them, under any base and fetch time.
  void storeRates(const std::string& text, LocalDateTime fetchedAt, const std::string& base) {
    pumpWait(AppStorage::setAllPreferences({{keys::kExchangeRatesCache, text},
                                            {keys::kExchangeRatesTimestamp, toIsoString(fetchedAt)},
                                            {keys::kExchangeRatesBase, base}}));
  }

  testkit::TempDataHome home_;
  testkit::MarketDataWorld world_;
  // Only engaged once a test takes the service down. It is declared after world_, so it is
  // destroyed first.
  std::optional<testkit::ScopedEnvironmentVariable> serviceDown_;
};

// Equal codes return the amount unchanged, even a negative amount or an unknown code, and never
// touch the network.
TEST_F(ExchangeRateServiceTest, SameCurrencyConvertsWithoutARequest) {
  EXPECT_EQ(12.5, pumpWait(ExchangeRateService::convert("EUR", "EUR", 12.5)));
  EXPECT_EQ(-3.0, ExchangeRateService::convertBlocking("XYZ", "XYZ", -3.0));
  EXPECT_TRUE(targets().empty());
}

// With nothing listening, conversion falls back to a factor of 1, so 10 USD stays 10. No fetch
// time or cache is recorded.
TEST_F(ExchangeRateServiceTest, ServiceDownYieldsOnlyTheBase) {
  takeServiceDown();
  EXPECT_EQ((ExchangeRates{{"USD", 1.0}}), pumpWait(ExchangeRateService::getRates("USD")));
  EXPECT_EQ(10.0, pumpWait(ExchangeRateService::convert("USD", "GBP", 10.0)));
  EXPECT_EQ(std::nullopt, ExchangeRateService::lastFetchTime());
  EXPECT_EQ(std::nullopt, AppStorage::getString(keys::kExchangeRatesCache));
}

TEST_F(ExchangeRateServiceTest, OddAnswersYieldOnlyTheBase) {
  const std::vector<std::pair<const char*, testkit::CannedResponse>> answers{
      {"unknown base", jsonAnswer(R"({"message":"not found"})", 404)},
      {"not JSON", jsonAnswer("<html></html>")},
      {"no rates", jsonAnswer(R"({"amount":1.0,"base":"EUR"})")},
      {"rate as text", jsonAnswer(R"({"rates":{"USD":"1.08"}})")},
  };
  // Each answer replaces the `/latest` route for every query, so the EUR base receives the odd
  // answer.
  for (const auto& [name, answer] : answers) {
    world_.server.answer("GET", "/latest", answer);
    EXPECT_EQ((ExchangeRates{{"EUR", 1.0}}), ExchangeRateService::getRatesBlocking("EUR")) << name;
    EXPECT_EQ(std::nullopt, ExchangeRateService::lastFetchTime()) << name;
  }
}

// A rate is a finite number above 0; an answer with any other is unreadable
// as a whole and is neither used, kept nor stored.
TEST_F(ExchangeRateServiceTest, RatesThatAreNotFiniteAndPositiveMakeTheAnswerUnreadable) {
  // -0.0 is not above zero, and 1e400 lies outside the range of a double.
  const char* const answers[] = {
      R"({"rates":{"USD":-1.25,"GBP":0.85}})", R"({"rates":{"USD":0,"GBP":0.85}})",
      R"({"rates":{"USD":-0.0}})",            R"({"rates":{"USD":1e400}})",
      R"({"rates":{"USD":null}})",            R"({"rates":{"USD":true}})",
  };
  for (const char* answer : answers) {
    // Clearing both the memory slot and the stored cache stops one answer's outcome from leaking
    // into the next.
    ExchangeRateService::resetForTesting();
    pumpWait(AppStorage::remove(keys::kExchangeRatesCache));
    world_.server.answer("GET", "/latest", jsonAnswer(answer));
    EXPECT_EQ((ExchangeRates{{"EUR", 1.0}}), pumpWait(ExchangeRateService::getRates("EUR"))) << answer;
    EXPECT_EQ(std::nullopt, ExchangeRateService::lastFetchTime()) << answer;
    EXPECT_EQ(std::nullopt, AppStorage::getString(keys::kExchangeRatesCache)) << answer;
    // With no USD rate, the factor falls back to 1, so 10 stays 10.
    EXPECT_EQ(10.0, pumpWait(ExchangeRateService::convert("EUR", "USD", 10.0))) << answer;
  }
  // The same rule holds for rates stored by an earlier run.
  for (const char* stored : {R"({"EUR":1.0,"USD":-1.25})", R"({"EUR":1.0,"USD":0})"}) {
    // The stored rates carry the current time and would count as fresh if they were readable. The
    // download, which returns kEuroRates, shows they were rejected.
    ExchangeRateService::resetForTesting();
    world_.server.answer("GET", "/latest", jsonAnswer(frankfurterBody("EUR", kEuroRates)));
    storeRates(stored, Clock::now(), "EUR");
    EXPECT_EQ(kEuroRates, pumpWait(ExchangeRateService::getRates("EUR"))) << stored;
  }
}

// The look-up never fails: whatever comes back, the caller gets a map.
TEST_F(ExchangeRateServiceTest, AnswerThatIsNotJsonOrNotUtf8CountsAsAFailedDownload) {
  // The oversized body is one byte over kMaxAnswerBytes of leading spaces. Valid JSON at its end
  // is still refused because of the size.
  const std::vector<std::pair<const char*, std::string>> answers{
      {"truncated JSON", R"({"rates":{"USD":1.0)"},
      {"raw byte FF in a code", "{\"rates\":{\"US\xff\":1.08}}"},
      {"lone surrogate", R"({"rates":{"\udc00":1.08}})"},
      {"text after the object", R"({"rates":{"USD":1.08}} trailing)"},
      {"bytes that are not text", std::string("\x00\x01\xfe\xff", 4)},
      {"oversized", std::string(MarketDataClient::kMaxAnswerBytes + 1, ' ') + R"({"rates":{"USD":1.08}})"},
  };
  for (const auto& [name, body] : answers) {
    ExchangeRateService::resetForTesting();
    pumpWait(AppStorage::remove(keys::kExchangeRatesCache));
    world_.server.answer("GET", "/latest", jsonAnswer(body));
    EXPECT_EQ((ExchangeRates{{"EUR", 1.0}}), pumpWait(ExchangeRateService::getRates("EUR"))) << name;
    // refreshBlocking takes the same failure path as getRates and also returns only the base.
    EXPECT_EQ((ExchangeRates{{"EUR", 1.0}}), ExchangeRateService::refreshBlocking("EUR")) << name;
    EXPECT_EQ(std::nullopt, ExchangeRateService::lastFetchTime()) << name;
  }
  // A base code that is not UTF-8 text, answered by a service that echoes it.
  const std::string strangeBase = "E\xffR";
  world_.server.answer("GET", "/latest", jsonAnswer(R"({"rates":{"USD":1.08}})"));
  // Only checks that nothing throws, whatever the service makes of the code.
  EXPECT_NO_THROW(pumpWait(ExchangeRateService::getRates(strangeBase)));
  EXPECT_NO_THROW(pumpWait(ExchangeRateService::convert(strangeBase, "USD", 1.0)));
}

TEST_F(ExchangeRateServiceTest, ConvertsByTheRateOfTheSourceElseThroughTheEuro) {
  struct Case {
    const char* from;
    const char* to;
    double expected;
    std::vector<std::string> requests;
  };
  // Traces: USD to GBP takes 0.79 from the dollar slot, giving 7.9. USD to JPY has no dollar rate,
  // so it takes 168/1.08 from the euro slot, giving about 1555.6. USD to XYZ gives 10/1.08, about
  // 9.26. XYZ to GBP gets a 404 for XYZ, then the euro GBP rate gives 8.5. The source base is
  // always requested first.
  const std::vector<Case> cases{
      {"USD", "GBP", 10.0 * 0.79, {"/latest?from=USD"}},
      {"USD", "JPY", 10.0 * (168.0 / 1.08), {"/latest?from=USD", "/latest?from=EUR"}},
      {"USD", "XYZ", 10.0 * (1.0 / 1.08), {"/latest?from=USD", "/latest?from=EUR"}},
      {"XYZ", "GBP", 10.0 * 0.85, {"/latest?from=XYZ", "/latest?from=EUR"}},
  };
  for (const auto& c : cases) {
    ExchangeRateService::resetForTesting();
    pumpWait(AppStorage::remove(keys::kExchangeRatesCache));
    // Clearing requests here makes targets list only this case's downloads.
    world_.server.clearRequests();
    EXPECT_DOUBLE_EQ(c.expected, pumpWait(ExchangeRateService::convert(c.from, c.to, 10.0)))
        << c.from << "→" << c.to;
    EXPECT_EQ(c.requests, targets()) << c.from << "→" << c.to;
  }
}

TEST_F(ExchangeRateServiceTest, DownloadFillsTheSlotAndThePreferences) {
  // The world pins the clock, so the fetch time and its ISO string can be compared exactly.
  const LocalDateTime now = Clock::now();
  EXPECT_EQ(kEuroRates, pumpWait(ExchangeRateService::getRates("EUR")));
  EXPECT_EQ(now, ExchangeRateService::lastFetchTime());
  EXPECT_EQ(nlohmann::json(kEuroRates), nlohmann::json::parse(*AppStorage::getString(keys::kExchangeRatesCache)));
  EXPECT_EQ("2024-06-15T12:00:00.000", AppStorage::getString(keys::kExchangeRatesTimestamp));
  EXPECT_EQ("EUR", AppStorage::getString(keys::kExchangeRatesBase));

  // Once the file holds them, a restarted process reuses the rates.
  const auto file = home_.supportDirectory() / "preferences.json";
  // Preference writes reach the file without being awaited, so this polls until the base key
  // appears on disk.
  ASSERT_TRUE(pumpUntil([&] {
    std::error_code missing;
    return std::filesystem::exists(file, missing) && readWholeFile(file).find("exchange_rates_base") != std::string::npos;
  }));
  // Resetting both storage and the service drops everything held in memory. init then reads only
  // the file in the same home.
  AppStorage::resetForTesting();
  pumpWait(AppStorage::init());
  ExchangeRateService::resetForTesting();
  world_.server.clearRequests();
  EXPECT_EQ(kEuroRates, pumpWait(ExchangeRateService::getRates("EUR")));
  EXPECT_EQ(now, ExchangeRateService::lastFetchTime());
  // No request at all: the rates and their fetch time came from the file.
  EXPECT_TRUE(targets().empty());
}

TEST_F(ExchangeRateServiceTest, RatesStayFreshForLessThanAnHour) {
  struct Case {
    const char* name;
    std::chrono::minutes age;  // how long ago the stored rates were fetched
    const char* storedBase;
    bool fetchesAgain;
  };
  // Fresh means younger than 60 minutes, so exactly 60 minutes triggers a new fetch. Rates stored
  // for another base are never reused. A fetch time in the future counts as fresh.
  const std::vector<Case> cases{
      {"59 minutes old", 59min, "USD", false},
      {"60 minutes old", 60min, "USD", true},
      {"three hours old", 180min, "USD", true},
      {"stored for another base", 5min, "EUR", true},
      {"stored in the future", -30min, "USD", false},
  };
  const std::string stored = R"({"USD":1.0,"EUR":0.9,"CHF":0.88})";
  const ExchangeRates storedRates{{"USD", 1.0}, {"EUR", 0.9}, {"CHF", 0.88}};
  for (const auto& c : cases) {
    ExchangeRateService::resetForTesting();
    world_.server.clearRequests();
    // A negative age places the stored fetch time ahead of the pinned clock.
    storeRates(stored, Clock::now() - c.age, c.storedBase);
    const ExchangeRates rates = pumpWait(ExchangeRateService::getRates("USD"));
    // A stale or mismatched entry triggers exactly one download, which returns kDollarRates in
    // place of the stored map.
    EXPECT_EQ(c.fetchesAgain ? 1u : 0u, targets().size()) << c.name;
    EXPECT_EQ(c.fetchesAgain ? kDollarRates : storedRates, rates) << c.name;
  }
}

// While requests are held, rates kept from before answer however old, from
// the preferences and then from memory, without a request and without
// counting as fresh; refreshStale, once released, downloads them again.
TEST_F(ExchangeRateServiceTest, WhileRequestsAreHeldOldRatesAnswerAndRefreshStaleRenewsThemOnceReleased) {
  const ExchangeRates storedRates{{"USD", 1.0}, {"EUR", 0.9}};
  const LocalDateTime storedAt = Clock::now() - 3h;
  storeRates(R"({"USD":1.0,"EUR":0.9})", storedAt, "USD");
  // With requests held, no download is sent, so any answer has to come from stored or in-memory
  // rates.
  RequestHold::hold();
  EXPECT_EQ(storedRates, pumpWait(ExchangeRateService::getRates("USD")));
  EXPECT_EQ(storedRates, ExchangeRateService::getRatesBlocking("USD"));
  // freshRates reads memory only and rejects the three-hour-old rates, even though getRates just
  // returned them.
  EXPECT_EQ(std::nullopt, ExchangeRateService::freshRates("USD"));
  EXPECT_EQ(storedAt, ExchangeRateService::lastFetchTime());
  EXPECT_TRUE(targets().empty());

  RequestHold::release();
  // After release, refreshStale downloads the stale USD slot once.
  pumpWait(ExchangeRateService::refreshStale());
  EXPECT_EQ((std::vector<std::string>{"/latest?from=USD"}), targets());
  EXPECT_EQ(kDollarRates, ExchangeRateService::freshRates("USD"));
  EXPECT_EQ(Clock::now(), ExchangeRateService::lastFetchTime());
}

TEST_F(ExchangeRateServiceTest, MemorySlotAnswersWithinTheHourOnlyForItsBase) {
  const LocalDateTime start = Clock::now();
  pumpWait(ExchangeRateService::getRates("EUR"));
  // 59 minutes on, the EUR slot is still fresh, so no second request is made.
  Clock::setNowForTesting(start + 59min);
  pumpWait(ExchangeRateService::getRates("EUR"));
  EXPECT_EQ(1u, targets().size());
  Clock::setNowForTesting(start + 60min);
  pumpWait(ExchangeRateService::getRates("EUR"));
  EXPECT_EQ(2u, targets().size());
  // The USD load adds a third request. The EUR slot fetched at 60 minutes is now zero minutes old.
  pumpWait(ExchangeRateService::getRates("USD"));
  // Each base has a slot of its own: the euro rates fetched at 60 minutes stay.
  pumpWait(ExchangeRateService::getRates("EUR"));
  EXPECT_EQ((std::vector<std::string>{"/latest?from=EUR", "/latest?from=EUR", "/latest?from=USD"}), targets());
}

TEST_F(ExchangeRateServiceTest, EachBaseKeepsItsOwnSlotForAnHour) {
  const LocalDateTime start = Clock::now();
  EXPECT_EQ(std::nullopt, ExchangeRateService::freshRates("EUR"));
  // Four loads over two bases make only two requests, because the repeats hit their slots.
  for (const char* base : {"EUR", "USD", "EUR", "USD"}) pumpWait(ExchangeRateService::getRates(base));
  // The blocking conversions are served from the slots without new requests.
  EXPECT_DOUBLE_EQ(10.0 * 0.79, ExchangeRateService::convertBlocking("USD", "GBP", 10.0));
  EXPECT_DOUBLE_EQ(10.0 * 0.85, ExchangeRateService::convertBlocking("EUR", "GBP", 10.0));
  EXPECT_EQ((std::vector<std::string>{"/latest?from=EUR", "/latest?from=USD"}), targets());

  Clock::setNowForTesting(start + 59min);
  EXPECT_EQ(kEuroRates, ExchangeRateService::freshRates("EUR"));
  EXPECT_EQ(kDollarRates, ExchangeRateService::freshRates("USD"));
  // GBP was never loaded as a base, so it has no slot.
  EXPECT_EQ(std::nullopt, ExchangeRateService::freshRates("GBP"));
  Clock::setNowForTesting(start + 60min);
  EXPECT_EQ(std::nullopt, ExchangeRateService::freshRates("EUR"));
  EXPECT_EQ(2u, targets().size()) << "freshRates never downloads";
}

TEST_F(ExchangeRateServiceTest, FreshFactorFollowsTheConversionRuleFromMemoryOnly) {
  const LocalDateTime start = Clock::now();
  // Equal codes give 1.0 without any slot.
  EXPECT_EQ(1.0, ExchangeRateService::freshFactor("XYZ", "XYZ"));
  EXPECT_EQ(std::nullopt, ExchangeRateService::freshFactor("USD", "GBP"));
  pumpWait(ExchangeRateService::getRates("USD"));
  EXPECT_EQ(0.79, ExchangeRateService::freshFactor("USD", "GBP"));
  // The dollar rates lack the yen: the euro cross rate needs the euro slot.
  EXPECT_EQ(std::nullopt, ExchangeRateService::freshFactor("USD", "JPY"));
  pumpWait(ExchangeRateService::getRates("EUR"));
  // Once the euro slot is fresh, the cross rate is 168/1.08, about 155.56, the same factor convert
  // applies.
  EXPECT_DOUBLE_EQ(168.0 / 1.08, *ExchangeRateService::freshFactor("USD", "JPY"));
  EXPECT_DOUBLE_EQ(ExchangeRateService::convertBlocking("USD", "JPY", 1.0), *ExchangeRateService::freshFactor("USD", "JPY"));
  EXPECT_DOUBLE_EQ(1.0 / 1.08, *ExchangeRateService::freshFactor("USD", "XYZ"));
  EXPECT_EQ(2u, targets().size());

  // At 60 minutes both slots are stale, so freshFactor returns nullopt and still sends no request.
  Clock::setNowForTesting(start + 60min);
  EXPECT_EQ(std::nullopt, ExchangeRateService::freshFactor("USD", "GBP"));
  EXPECT_EQ(2u, targets().size());
}

TEST_F(ExchangeRateServiceTest, PreferencesAreWrittenOnlyWhenTheStoredRatesChange) {
  const LocalDateTime fetchedAt = Clock::now();
  pumpWait(ExchangeRateService::getRates("EUR"));
  const auto storedCache = AppStorage::getString(keys::kExchangeRatesCache);

  // The same rates again: nothing to write, the stored fetch time stays.
  Clock::setNowForTesting(fetchedAt + 10min);
  // The refresh downloads a map equal to the stored one, so neither the cache nor its timestamp is
  // rewritten.
  pumpWait(ExchangeRateService::refresh("EUR"));
  EXPECT_EQ(storedCache, AppStorage::getString(keys::kExchangeRatesCache));
  EXPECT_EQ(toIsoString(fetchedAt), AppStorage::getString(keys::kExchangeRatesTimestamp));

  // New rates are written with their time.
  ExchangeRates moved = kEuroRates;
  // Moving one rate changes the map, so the new rates are written together with the new fetch
  // time.
  moved["USD"] = 1.09;
  world_.server.answer("GET", "/latest", jsonAnswer(frankfurterBody("EUR", moved)));
  Clock::setNowForTesting(fetchedAt + 20min);
  pumpWait(ExchangeRateService::refresh("EUR"));
  EXPECT_EQ(nlohmann::json(moved), nlohmann::json::parse(*AppStorage::getString(keys::kExchangeRatesCache)));
  EXPECT_EQ(toIsoString(fetchedAt + 20min), AppStorage::getString(keys::kExchangeRatesTimestamp));

  // So does the same map under another base.
  world_.server.answer("GET", "/latest", jsonAnswer(frankfurterBody("CHF", moved)));
  pumpWait(ExchangeRateService::getRates("CHF"));
  EXPECT_EQ("CHF", AppStorage::getString(keys::kExchangeRatesBase));
}

TEST_F(ExchangeRateServiceTest, BrokenStoredRatesAreFetchedAgain) {
  // Unparsable text, a JSON array and a rate stored as text are each rejected and cause exactly
  // one download.
  for (const char* stored : {"not json", "[1,2]", R"({"USD":"1.08"})"}) {
    ExchangeRateService::resetForTesting();
    world_.server.clearRequests();
    storeRates(stored, Clock::now(), "EUR");
    EXPECT_EQ(kEuroRates, pumpWait(ExchangeRateService::getRates("EUR"))) << stored;
    EXPECT_EQ(1u, targets().size()) << stored;
  }
}

// refresh downloads even though the slot is fresh. lastFetchTime moves to the new time, while the
// stored timestamp stays at the earlier fetch because the rates did not change.
TEST_F(ExchangeRateServiceTest, RefreshDownloadsEvenWhileFresh) {
  pumpWait(ExchangeRateService::getRates("EUR"));
  Clock::setNowForTesting(Clock::now() + 10min);
  EXPECT_EQ(kEuroRates, pumpWait(ExchangeRateService::refresh("EUR")));
  EXPECT_EQ(2u, targets().size());
  EXPECT_EQ(Clock::now(), ExchangeRateService::lastFetchTime());
  // The same rates came back, so the stored copy and its time stay as they were.
  EXPECT_EQ(toIsoString(Clock::now() - 10min), AppStorage::getString(keys::kExchangeRatesTimestamp));
}

TEST_F(ExchangeRateServiceTest, OfflineRefreshKeepsTheRatesItHolds) {
  const LocalDateTime fetchedAt = Clock::now();
  pumpWait(ExchangeRateService::getRates("EUR"));
  const auto storedCache = AppStorage::getString(keys::kExchangeRatesCache);
  takeServiceDown();
  Clock::setNowForTesting(fetchedAt + 10min);

  // Within the hour, a failed refresh keeps the held rates and their original fetch time, and
  // leaves storage untouched.
  EXPECT_EQ(kEuroRates, pumpWait(ExchangeRateService::refresh("EUR")));
  EXPECT_EQ(fetchedAt, ExchangeRateService::lastFetchTime());
  EXPECT_EQ(storedCache, AppStorage::getString(keys::kExchangeRatesCache));
  EXPECT_EQ(toIsoString(fetchedAt), AppStorage::getString(keys::kExchangeRatesTimestamp));
  EXPECT_EQ(kEuroRates, pumpWait(ExchangeRateService::getRates("EUR")));

  // Once the held rates are stale, an offline refresh has nothing but the base.
  Clock::setNowForTesting(fetchedAt + 2h);
  // Two hours on, the held rates are stale, so the failed refresh returns only the base.
  // lastFetchTime still reports the last successful fetch.
  EXPECT_EQ((ExchangeRates{{"EUR", 1.0}}), pumpWait(ExchangeRateService::refresh("EUR")));
  EXPECT_EQ(fetchedAt, ExchangeRateService::lastFetchTime());
}

TEST_F(ExchangeRateServiceTest, BaseCodeIsPercentEncoded) {
  // The & is sent as %26, and the 404 leaves only the base.
  EXPECT_EQ((ExchangeRates{{"A&B", 1.0}}), pumpWait(ExchangeRateService::getRates("A&B")));
  EXPECT_EQ((std::vector<std::string>{"/latest?from=A%26B"}), targets());
}

TEST_F(ExchangeRateServiceTest, StalledServiceEndsWithinItsTimeOut) {
  // The world's destructor clears this limit again. neverAnswer makes the server hold the request
  // open without replying.
  MarketDataClient::setTimeoutLimitForTesting(200ms);
  testkit::CannedResponse stalled;
  stalled.neverAnswer = true;
  world_.server.answer("GET", "/latest", stalled);
  EXPECT_EQ((ExchangeRates{{"EUR", 1.0}}), pumpWait(ExchangeRateService::getRates("EUR")));
  // Exactly one request: the call ends after the timeout without trying again.
  EXPECT_EQ(1u, targets().size());
}

TEST_F(ExchangeRateServiceTest, AutoRefreshFiresOncePerPeriodWithEuroBeforeAnyLoad) {
  constexpr auto kPeriod = 150ms;
  const auto started = std::chrono::steady_clock::now();
  ExchangeRateService::startAutoRefresh(kPeriod);
  // If both timers ran, four requests would arrive after about two periods. Waiting at least 3.5
  // periods shows a single timer. With nothing loaded yet, every request uses the EUR base.
  ExchangeRateService::startAutoRefresh(kPeriod);  // replaces the first timer
  ASSERT_TRUE(pumpUntil([&] { return targets().size() >= 4; }));
  const auto elapsed = std::chrono::steady_clock::now() - started;
  // Two timers would have sent four requests in two periods.
  EXPECT_GE(elapsed, 3.5 * kPeriod);
  for (const auto& target : targets()) EXPECT_EQ("/latest?from=EUR", target);
}

TEST_F(ExchangeRateServiceTest, AutoRefreshUsesTheBaseLoadedLast) {
  pumpWait(ExchangeRateService::getRates("USD"));
  ExchangeRateService::startAutoRefresh(50ms);
  ASSERT_TRUE(pumpUntil([&] { return targets().size() >= 2; }));
  // targets()[0] is the USD load itself, so index 1 is the first request from the timer.
  EXPECT_EQ("/latest?from=USD", targets()[1]);
}

// A plain test without the fixture: symbolFor needs neither server nor storage.
TEST(ExchangeRateService, SymbolForUsesItsOwnTable) {
  // Codes outside the table, lowercase codes and the empty string come back unchanged.
  const std::vector<std::pair<const char*, const char*>> cases{
      {"EUR", "€"}, {"USD", "$"},  {"GBP", "£"},   {"JPY", "¥"},      {"CHF", "CHF"}, {"BRL", "R$"},
      {"PLN", "zł"}, {"CZK", "Kč"}, {"RON", "RON"}, {"SAR", "Riyal"}, {"UZS", "soʼm"}, {"ZMK", "ZWK"},
      {"AED", "dh"}, {"ZMW", "ZK"}, {"eur", "eur"}, {"XYZ", "XYZ"},   {"", ""},
  };
  for (const auto& [code, symbol] : cases) EXPECT_EQ(symbol, ExchangeRateService::symbolFor(code)) << code;
}

}  // namespace
}  // namespace vandrelle
