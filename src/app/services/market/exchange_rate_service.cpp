#include "app/services/market/exchange_rate_service.h"

#include <glibmm/main.h>

#include <iostream>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/async/executor.h"
#include "platform/clock/iso_date_time.h"
#include "platform/http/request_hold.h"
#include "app/services/app_storage.h"
#include "app/services/market/currency_symbols.h"
#include "app/services/market/market_data_client.h"
#include "app/services/market/usable_figure.h"
#include "app/services/preference_keys.h"

namespace vandrelle {
namespace {

using PlainJson = nlohmann::json;
using namespace std::chrono_literals;

constexpr std::chrono::milliseconds kRateRequestTimeout = 15s;
constexpr char kFallbackBase[] = "EUR";

struct RateSlot {
  ExchangeRates rates;
  LocalDateTime fetchedAt;
};

// One slot per base currency, so conversions from several currencies do not
// evict each other.
std::mutex slotMutex;
std::map<std::string, RateSlot> slots;   // guarded by slotMutex
std::optional<std::string> lastLoaded;   // guarded by slotMutex; the base loaded last
// guarded by slotMutex; a refresh the user asked for failed since rates last
// came, so no fetch time is claimed for the rates held
bool askedRefreshFailed = false;

sigc::connection refreshTimer;                    // main loop only
std::vector<Task<ExchangeRates>> timedRefreshes;  // main loop only; those not known to be finished

bool isFresh(LocalDateTime fetchedAt) {
  return Clock::now() - fetchedAt < ExchangeRateService::kRatesStayFresh;
}

ExchangeRates onlyTheBase(const std::string& base) {
  return {{base, 1.0}};
}

// An answer or stored value that is not in the documented form.
class UnreadableRates : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Every member of a JSON object of usable rates, as doubles; throws on anything else.
ExchangeRates ratesFromJson(const PlainJson& object, const std::string& base) {
  if (!object.is_object()) throw UnreadableRates("rates are not a JSON object");
  ExchangeRates rates;
  for (const auto& [code, value] : object.items()) {
    if (!value.is_number() || !isUsableFigure(value.get<double>())) {
      throw UnreadableRates("the rate of " + code + " is not a number above 0");
    }
    rates[code] = value.get<double>();
  }
  rates[base] = 1.0;
  return rates;
}

void fill(const ExchangeRates& rates, const std::string& base, LocalDateTime fetchedAt) {
  std::lock_guard lock(slotMutex);
  slots[base] = RateSlot{rates, fetchedAt};
  lastLoaded = base;
  askedRefreshFailed = false;
}

// Whether rates held count however old they are: only while requests are
// held, when a download could not start anyway.
enum class RateAge { freshOnly, any };

std::optional<ExchangeRates> fromMemory(const std::string& base, RateAge age = RateAge::freshOnly) {
  std::lock_guard lock(slotMutex);
  const auto found = slots.find(base);
  if (found != slots.end() && (age == RateAge::any || isFresh(found->second.fetchedAt))) return found->second.rates;
  return std::nullopt;
}

// The stored rates of `base` while fresh (or of any age); a broken stored
// value counts as none. They fill the slot with their own fetch time.
std::optional<ExchangeRates> fromPreferences(const std::string& base, RateAge age) {
  namespace keys = preference_keys;
  const auto text = AppStorage::getString(keys::kExchangeRatesCache);
  const auto stamp = AppStorage::getString(keys::kExchangeRatesTimestamp);
  if (!text || !stamp || AppStorage::getString(keys::kExchangeRatesBase) != base) return std::nullopt;
  const auto fetchedAt = parseIsoDateTime(*stamp);
  if (!fetchedAt || (age == RateAge::freshOnly && !isFresh(*fetchedAt))) return std::nullopt;
  try {
    ExchangeRates rates = ratesFromJson(PlainJson::parse(*text), base);
    fill(rates, base, *fetchedAt);
    return rates;
  } catch (const std::exception&) {
    return std::nullopt;  // replaced by the next download
  }
}

std::optional<ExchangeRates> fromCache(const std::string& base, RateAge age = RateAge::freshOnly) {
  if (auto rates = fromMemory(base, age)) return rates;
  return fromPreferences(base, age);
}

// The bases whose slots are no longer fresh.
std::vector<std::string> staleBases() {
  std::vector<std::string> bases;
  std::lock_guard lock(slotMutex);
  for (const auto& [base, slot] : slots)
    if (!isFresh(slot.fetchedAt)) bases.push_back(base);
  return bases;
}

// Keeps the rates for a restarted process. The file is written only when the
// stored rates or their base change: the same rates fetched again keep the
// stored fetch time, so a restart within the hour of that time reuses them.
void storeInPreferences(const std::string& ratesText, const std::string& base, LocalDateTime fetchedAt) {
  namespace keys = preference_keys;
  if (AppStorage::getString(keys::kExchangeRatesCache) == ratesText &&
      AppStorage::getString(keys::kExchangeRatesBase) == base && AppStorage::getString(keys::kExchangeRatesTimestamp)) {
    return;
  }
  // One write for the three keys, so the file never pairs a map with another time.
  AppStorage::setAllPreferences({{keys::kExchangeRatesCache, ratesText},
                                 {keys::kExchangeRatesTimestamp, toIsoString(fetchedAt)},
                                 {keys::kExchangeRatesBase, base}})
      .then(nullptr, [](std::exception_ptr error) {
        try {
          std::rethrow_exception(error);
        } catch (const std::exception& e) {
          std::cerr << "Could not store the exchange rates: " << e.what() << '\n';
        }
      });
}

// The rates of `base` from a status-200 answer; throws on anything else.
ExchangeRates ratesFromAnswer(const HttpResponse& response, const std::string& base) {
  if (response.status != 200) throw UnreadableRates("status " + std::to_string(response.status));
  PlainJson body;
  try {
    body = PlainJson::parse(response.body);
  } catch (const PlainJson::exception& error) {
    throw UnreadableRates(std::string("not JSON text: ") + error.what());
  }
  if (!body.is_object() || !body.contains("rates")) throw UnreadableRates("no rates in the answer");
  return ratesFromJson(body.at("rates"), base);
}

// The latest rates of `base` from the web service, put in its slot and the
// preferences; nothing when the service cannot be reached or answers oddly.
std::optional<ExchangeRates> download(const std::string& base) {
  ExchangeRates rates;
  std::string ratesText;
  try {
    const HttpResponse response = MarketDataClient::get(
        MarketDataClient::baseUrl(MarketDataService::frankfurter) + "/latest?from=" + percentEncode(base),
        kRateRequestTimeout);
    rates = ratesFromAnswer(response, base);
    // Throws when a code is not UTF-8 text (a strange base included).
    ratesText = PlainJson(rates).dump();
  } catch (const std::exception& error) {
    MarketDataClient::logFailure("Frankfurter rates", base, error);
    return std::nullopt;
  }
  const LocalDateTime fetchedAt = Clock::now();
  fill(rates, base, fetchedAt);
  storeInPreferences(ratesText, base, fetchedAt);
  return rates;
}

// The factor from `from` to `to`: the rate in `fromRates`, else the ratio of
// the two euro rates (a missing one counting as 1), which `euroRates` gives
// only when needed; nothing when it gives none.
template <typename EuroRates>
std::optional<double> factorBetween(const ExchangeRates& fromRates, const std::string& from, const std::string& to,
                                    EuroRates euroRates) {
  if (auto found = fromRates.find(to); found != fromRates.end()) return found->second;
  const std::optional<ExchangeRates> euro = euroRates();
  if (!euro) return std::nullopt;
  auto euroRate = [&](const std::string& code) {
    auto found = euro->find(code);
    return found == euro->end() ? 1.0 : found->second;
  };
  return euroRate(to) / euroRate(from);
}

}  // namespace

ExchangeRates ExchangeRateService::getRatesBlocking(const std::string& base) {
  if (auto rates = fromCache(base)) return *rates;
  // Until requests go out, the rates kept answer however old; the start
  // refreshes them once it lets requests go.
  if (RequestHold::isHeld())
    if (auto rates = fromCache(base, RateAge::any)) return *rates;
  if (auto rates = download(base)) return *rates;
  return onlyTheBase(base);
}

ExchangeRates ExchangeRateService::refreshBlocking(const std::string& base) {
  if (auto rates = download(base)) return *rates;
  // Offline: the rates held stay, so what the next lookup would answer.
  if (auto rates = fromCache(base)) return *rates;
  return onlyTheBase(base);
}

double ExchangeRateService::convertBlocking(const std::string& from, const std::string& to, double amount) {
  if (from == to) return amount;
  const auto factor = factorBetween(getRatesBlocking(from), from, to, [] {
    return std::optional<ExchangeRates>(getRatesBlocking(kFallbackBase));
  });
  return amount * *factor;
}

std::optional<double> ExchangeRateService::freshFactor(const std::string& from, const std::string& to) {
  if (from == to) return 1.0;
  const auto rates = freshRates(from);
  if (!rates) return std::nullopt;
  return factorBetween(*rates, from, to, [] { return freshRates(kFallbackBase); });
}

Task<ExchangeRates> ExchangeRateService::getRates(std::string base) {
  if (auto rates = fromMemory(base)) return Task<ExchangeRates>::capture([&] { return std::move(*rates); });
  return runInBackground([base = std::move(base)] { return getRatesBlocking(base); });
}

Task<double> ExchangeRateService::convert(std::string from, std::string to, double amount) {
  if (from == to) return Task<double>::capture([amount] { return amount; });
  return runInBackground([from = std::move(from), to = std::move(to), amount] {
    return convertBlocking(from, to, amount);
  });
}

Task<ExchangeRates> ExchangeRateService::refresh(std::string base) {
  return runInBackground([base = std::move(base)] { return refreshBlocking(base); });
}

Task<void> ExchangeRateService::refreshStale() {
  return runInBackground([] {
    for (const auto& base : staleBases()) refreshBlocking(base);
  });
}

Task<ExchangeRates> ExchangeRateService::refreshOrFail(std::string base) {
  return runInBackground([base = std::move(base)] {
    if (auto rates = download(base)) return std::move(*rates);
    {
      std::lock_guard lock(slotMutex);
      askedRefreshFailed = true;
    }
    throw std::runtime_error("The exchange rates of " + base + " could not be downloaded");
  });
}

void ExchangeRateService::startAutoRefresh(std::chrono::milliseconds period) {
  refreshTimer.disconnect();
  refreshTimer = Glib::signal_timeout().connect(
      [] {
        std::string base;
        {
          std::lock_guard lock(slotMutex);
          base = lastLoaded.value_or(kFallbackBase);
        }
        // Not awaited: the next lookup finds the new rates.
        std::erase_if(timedRefreshes, [](const Task<ExchangeRates>& task) { return task.isReady(); });
        timedRefreshes.push_back(refresh(std::move(base)));
        return true;
      },
      static_cast<unsigned>(period.count()));
}

std::optional<LocalDateTime> ExchangeRateService::lastFetchTime() {
  std::lock_guard lock(slotMutex);
  if (!lastLoaded || askedRefreshFailed) return std::nullopt;
  return slots.at(*lastLoaded).fetchedAt;
}

std::optional<ExchangeRates> ExchangeRateService::freshRates(const std::string& base) {
  return fromMemory(base);
}

std::string ExchangeRateService::symbolFor(std::string_view code) {
  return std::string(currencySymbol(code).value_or(code));
}

void ExchangeRateService::resetForTesting() {
  refreshTimer.disconnect();
  for (const auto& task : timedRefreshes) task.wait();  // none may land in the next test
  timedRefreshes.clear();
  std::lock_guard lock(slotMutex);
  slots.clear();
  lastLoaded.reset();
  askedRefreshFailed = false;
}

}  // namespace vandrelle
