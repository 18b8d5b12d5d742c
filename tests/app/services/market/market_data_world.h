#pragma once

#include <chrono>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/clock/clock.h"
#include "platform/clock/iso_date_time.h"
#include "app/services/market/market_data_client.h"
#include "tests/support/local_http_server.h"
#include "tests/support/scoped_environment_variable.h"

namespace vandrelle::testkit {

// One local server standing in for every market-data service, a pinned clock
// and a sleeper that records each wait and moves the clock on instead of
// blocking. Everything is put back when the world ends.
class MarketDataWorld {
 public:
  MarketDataWorld() {
    for (const char* variable : kVariables) hostVariables_.emplace_back(variable, server.baseUrl());
    Clock::setNowForTesting(localDateTime(2024, 6, 15, 12, 0));
    Clock::setSleeperForTesting([this](std::chrono::microseconds duration) {
      {
        std::lock_guard lock(mutex_);
        sleeps_.push_back(duration);
        requestsAtSleeps_.push_back(server.requests().size());
      }
      Clock::setNowForTesting(Clock::now() + duration);
    });
  }

  ~MarketDataWorld() {
    Clock::reset();
    MarketDataClient::setTimeoutLimitForTesting(std::nullopt);
  }

  MarketDataWorld(const MarketDataWorld&) = delete;
  MarketDataWorld& operator=(const MarketDataWorld&) = delete;

  std::vector<std::chrono::microseconds> sleeps() const {
    std::lock_guard lock(mutex_);
    return sleeps_;
  }
  // How many requests the server had seen when each wait began.
  std::vector<std::size_t> requestsAtSleeps() const {
    std::lock_guard lock(mutex_);
    return requestsAtSleeps_;
  }
  std::vector<std::string> targets() const {
    std::vector<std::string> out;
    for (const auto& request : server.requests()) out.push_back(request.target);
    return out;
  }

  LocalHttpServer server;

 private:
  static constexpr const char* kVariables[] = {"VANDRELLE_YAHOO_HOST", "VANDRELLE_STOOQ_HOST",
                                               "VANDRELLE_COINGECKO_HOST", "VANDRELLE_FRANKFURTER_HOST"};
  std::deque<ScopedEnvironmentVariable> hostVariables_;
  mutable std::mutex mutex_;
  std::vector<std::chrono::microseconds> sleeps_;  // guarded by mutex_
  std::vector<std::size_t> requestsAtSleeps_;      // guarded by mutex_
};

inline CannedResponse jsonAnswer(std::string body, int status = 200) {
  CannedResponse response;
  response.status = status;
  response.body = std::move(body);
  return response;
}

inline CannedResponse csvAnswer(std::string body) {
  CannedResponse response;
  response.body = std::move(body);
  response.contentType = "text/csv";
  return response;
}

}  // namespace vandrelle::testkit
