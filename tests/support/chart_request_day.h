#pragma once

#include <charconv>
#include <cstdint>
#include <string>

#include "platform/clock/clock.h"
#include "platform/clock/iso_date_time.h"
#include "tests/support/local_http_server.h"

namespace vandrelle::testkit {

// The day ("yyyy-MM-dd") a chart-history request of the price service asks
// for: the end of its window less one day; empty without a window.
inline std::string chartRequestDay(const RecordedRequest& request) {
  const auto at = request.query.find("period2=");
  if (at == std::string::npos) return "";
  std::int64_t end = 0;
  std::from_chars(request.query.data() + at + 8, request.query.data() + request.query.size(), end);
  return toIsoDate(Clock::fromEpochMilliseconds((end - 86400) * 1000));
}

}  // namespace vandrelle::testkit
