// The daily-price CSV answers of the price service: every close read is a
// finite number above 0, on a day whose stored text reads back the same.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/services/market/stooq_daily_csv.h"
#include "fuzz/fuzz_check.h"
#include "platform/clock/iso_date_time.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vandrelle;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const auto& close : parseStooqCsvCloseSeries(text)) {
    fuzz::requireProperty(std::isfinite(close.close) && close.close > 0, "a close is finite and above 0");
    fuzz::requireProperty(parseIsoDateTime(toIsoString(close.day)) == close.day,
                          "a close's day is stored as a text that reads back the same");
  }
  return 0;
}
