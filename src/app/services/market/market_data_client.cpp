/*
 * Builds the base address of each of four market-data services and sends GET requests to them with
 * bounded timeouts and answer size. An environment variable per service can replace its built-in
 * address. A test-only limit, guarded by a mutex, caps every timeout a request uses. Failures are
 * reported as one line on standard error.
 */
#include "app/services/market/market_data_client.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <stdexcept>

namespace vandrelle {
namespace {

// The environment variable that overrides the service's address, and the address used when it is
// unset or empty.
struct ServiceSetting {
  const char* variable;
  const char* realAddress;
};

ServiceSetting settingOf(MarketDataService service) {
  switch (service) {
    case MarketDataService::yahoo:
      return {"VANDRELLE_YAHOO_HOST", "https://query1.finance.yahoo.com"};
    case MarketDataService::stooq:
      return {"VANDRELLE_STOOQ_HOST", "https://stooq.com"};
    case MarketDataService::coinGecko:
      return {"VANDRELLE_COINGECKO_HOST", "https://api.coingecko.com"};
    case MarketDataService::frankfurter:
      return {"VANDRELLE_FRANKFURTER_HOST", "https://api.frankfurter.app"};
  }
  // Reached only for a value outside the four enumerators, such as an integer cast to the enum.
  throw std::logic_error("Unknown market-data service");
}

std::mutex limitMutex;
std::optional<std::chrono::milliseconds> timeoutLimit;  // guarded by limitMutex

std::chrono::milliseconds limited(std::chrono::milliseconds timeout) {
  std::lock_guard lock(limitMutex);
  // With a limit, the smaller of the two: a 15 s request under a 2 s limit gets 2 s.
  return timeoutLimit ? std::min(timeout, *timeoutLimit) : timeout;
}

}  // namespace

std::string MarketDataClient::baseUrl(MarketDataService service) {
  const ServiceSetting setting = settingOf(service);
  const char* configured = std::getenv(setting.variable);
  std::string address = configured && *configured ? configured : setting.realAddress;
  while (!address.empty() && address.back() == '/') address.pop_back();
  return address;
}

HttpResponse MarketDataClient::get(const std::string& url, std::chrono::milliseconds totalTimeout,
                                   const Headers& headers) {
  HttpRequest request;
  request.url = url;
  request.headers = headers;
  request.totalTimeout = limited(totalTimeout);
  // The connect timeout is limited too and never exceeds the total timeout.
  request.connectTimeout = std::min(limited(kConnectTimeout), request.totalTimeout);
  request.maxResponseBytes = kMaxAnswerBytes;
  return HttpClient::send(request);
}

void MarketDataClient::logFailure(std::string_view source, std::string_view subject, const std::exception& error) {
  std::cerr << "Market data: " << source << " for " << subject << " failed: " << error.what() << '\n';
}

void MarketDataClient::setTimeoutLimitForTesting(std::optional<std::chrono::milliseconds> limit) {
  std::lock_guard lock(limitMutex);
  timeoutLimit = limit;
}

}  // namespace vandrelle
