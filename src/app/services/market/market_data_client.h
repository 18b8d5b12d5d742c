#pragma once

#include <chrono>
#include <optional>
#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/http/http_client.h"

namespace vandrelle {

// The public web services that prices and exchange rates come from.
enum class MarketDataService { yahoo, stooq, coinGecko, frankfurter };

// Where the market-data services live and how they are asked.
//
// Each service's address is a run-time setting: an environment variable
// (VANDRELLE_YAHOO_HOST, VANDRELLE_STOOQ_HOST, VANDRELLE_COINGECKO_HOST,
// VANDRELLE_FRANKFURTER_HOST) holding a scheme and host such as
// "http://127.0.0.1:8080", read on every request; the real service when unset.
// Every request has a connect time-out of 5 s (less when the total is less),
// the total time-out its caller gives, and answers are capped at 4 MiB after
// decompression (the largest of these answers is a few kilobytes).
//
// Threads: any thread but the main loop (requests block); the time-out limit
// for tests is guarded.
class MarketDataClient {
 public:
  using Headers = std::vector<std::pair<std::string, std::string>>;

  static constexpr std::chrono::milliseconds kConnectTimeout{5000};
  static constexpr std::size_t kMaxAnswerBytes = 4 * 1024 * 1024;

  // Scheme and host of `service`, without a trailing "/".
  static std::string baseUrl(MarketDataService service);

  // A GET of `url`; a transport failure (time-out and an answer over the cap
  // included) throws HttpError.
  static HttpResponse get(const std::string& url, std::chrono::milliseconds totalTimeout,
                          const Headers& headers = {});

  // Prints why a look-up of `subject` at `source` gave nothing, as one line:
  // "Market data: <source> for <subject> failed: <error>".
  static void logFailure(std::string_view source, std::string_view subject, const std::exception& error);

  // Caps every time-out, so that a test of a stalled server ends quickly.
  static void setTimeoutLimitForTesting(std::optional<std::chrono::milliseconds> limit);
};

}  // namespace vandrelle
