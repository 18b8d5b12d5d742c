#pragma once

#include <string_view>
#include <vector>

#include "platform/clock/clock.h"

namespace vandrelle {

// One day of a Stooq daily download.
struct DailyClose {
  LocalDateTime day;  // local midnight
  double close;
};

// The closes of a Stooq daily CSV download ("Date,Open,High,Low,Close,Volume"
// header, then one line per day), in file order. Lines that are blank, short,
// or whose date or close cannot be read are skipped (a close must be a finite
// number above 0); an answer without data lines, such as "No data", gives an
// empty series.
std::vector<DailyClose> parseStooqCsvCloseSeries(std::string_view text);

}  // namespace vandrelle
