#include "app/services/market/exchange_rate_service.h"

#include <glibmm/main.h>

#include <iostream>
#include <mutex>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/async/executor.h"
#include "platform/clock/iso_date_time.h"
#include "app/services/app_storage.h"
#include "app/services/market/currency_symbols.h"
#include "app/services/market/market_data_client.h"
#include "app/services/preference_keys.h"

namespace vandrelle {
namespace {

using Json = nlohmann::json;
using namespace std::chrono_literals;

constexpr std::chrono::milliseconds kRequestTimeout = 15s;
constexpr char kFallbackBase[] = "EUR";

struct RateSlot {
  std::optional<ExchangeRates> rates;
  std::optional<std::string> base;
  std::optional<LocalDateTime> fetchedAt;
};

std::mutex slotMutex;
RateSlot slot;  // guarded by slotMutex

sigc::connection refreshTimer;                    // main loop only
std::vector<Task<ExchangeRates>> timedRefreshes;  // main loop only; those not known to be finished

bool isFresh(LocalDateTime fetchedAt) {
  return Clock::now() - fetchedAt < ExchangeRateService::kRatesStayFresh;
}

ExchangeRates onlyTheBase(const std::string& base) {
  return {{base, 1.0}};
}

// Every member of a JSON object of numbers, as doubles; throws on anything else.
ExchangeRates ratesFromJson(const Json& object, const std::string& base) {
  if (!object.is_object()) throw std::runtime_error("rates are not a JSON object");
  ExchangeRates rates;
  for (const auto& [code, value] : object.items()) {
    if (!value.is_number()) throw std::runtime_error("the rate of " + code + " is not a number");
    rates[code] = value.get<double>();
  }
  rates[base] = 1.0;
  return rates;
}

void fill(ExchangeRates rates, const std::string& base, LocalDateTime fetchedAt) {
  std::lock_guard lock(slotMutex);
  slot = RateSlot{std::move(rates), base, fetchedAt};
}

std::optional<ExchangeRates> fromMemory(const std::string& base) {
  std::lock_guard lock(slotMutex);
  if (slot.rates && slot.base == base && slot.fetchedAt && isFresh(*slot.fetchedAt)) return slot.rates;
  return std::nullopt;
}

// The stored rates of `base` while fresh; a broken stored value counts as none.
std::optional<ExchangeRates> fromPreferences(const std::string& base) {
  namespace keys = preference_keys;
  const auto text = AppStorage::getString(keys::kExchangeRatesCache);
  const auto stamp = AppStorage::getString(keys::kExchangeRatesTimestamp);
  if (!text || !stamp || AppStorage::getString(keys::kExchangeRatesBase) != base) return std::nullopt;
  const auto fetchedAt = parseIsoDateTime(*stamp);
  if (!fetchedAt || !isFresh(*fetchedAt)) return std::nullopt;
  try {
    ExchangeRates rates = ratesFromJson(Json::parse(*text), base);
    fill(rates, base, *fetchedAt);
    return rates;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<ExchangeRates> fromCache(const std::string& base) {
  if (auto rates = fromMemory(base)) return rates;
  return fromPreferences(base);
}

void storeInPreferences(const ExchangeRates& rates, const std::string& base, LocalDateTime fetchedAt) {
  namespace keys = preference_keys;
  // One write for the three keys, so the file never pairs a map with another time.
  AppStorage::setAllPreferences({{keys::kExchangeRatesCache, Json(rates).dump()},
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

// The latest rates of `base` from the web service, put in the slot and the
// preferences; nothing when the service cannot be reached or answers oddly.
std::optional<ExchangeRates> download(const std::string& base) {
  ExchangeRates rates;
  try {
    const HttpResponse response = MarketDataClient::get(
        MarketDataClient::baseUrl(MarketDataService::frankfurter) + "/latest?from=" + percentEncode(base),
        kRequestTimeout);
    if (response.status != 200) return std::nullopt;
    const Json body = Json::parse(response.body);
    if (!body.is_object() || !body.contains("rates")) return std::nullopt;
    rates = ratesFromJson(body["rates"], base);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  const LocalDateTime fetchedAt = Clock::now();
  fill(rates, base, fetchedAt);
  storeInPreferences(rates, base, fetchedAt);
  return rates;
}

}  // namespace

ExchangeRates ExchangeRateService::getRatesBlocking(const std::string& base) {
  if (auto rates = fromCache(base)) return *rates;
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
  const ExchangeRates rates = getRatesBlocking(from);
  if (auto found = rates.find(to); found != rates.end()) return amount * found->second;
  const ExchangeRates euro = getRatesBlocking(kFallbackBase);
  auto euroRate = [&](const std::string& code) {
    auto found = euro.find(code);
    return found == euro.end() ? 1.0 : found->second;
  };
  return amount * (euroRate(to) / euroRate(from));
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

void ExchangeRateService::startAutoRefresh(std::chrono::milliseconds period) {
  refreshTimer.disconnect();
  refreshTimer = Glib::signal_timeout().connect(
      [] {
        std::string base;
        {
          std::lock_guard lock(slotMutex);
          base = slot.base.value_or(kFallbackBase);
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
  return slot.fetchedAt;
}

std::string ExchangeRateService::symbolFor(std::string_view code) {
  return std::string(currencySymbol(code).value_or(code));
}

void ExchangeRateService::resetForTesting() {
  refreshTimer.disconnect();
  for (const auto& task : timedRefreshes) task.wait();  // none may land in the next test
  timedRefreshes.clear();
  std::lock_guard lock(slotMutex);
  slot = RateSlot{};
}

}  // namespace vandrelle
