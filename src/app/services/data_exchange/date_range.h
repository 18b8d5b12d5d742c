#pragma once

#include <cstdint>

namespace vandrelle {

// The dates the importers read: 100,000,000 days either side of 1970-01-01,
// 8.64e15 milliseconds. Further out a count is a mistake, not a date.
inline constexpr std::int64_t kDateRangeDays = 100'000'000;
inline constexpr std::int64_t kDateRangeMilliseconds = kDateRangeDays * 86'400'000;
inline constexpr std::int64_t kDateRangeMicroseconds = kDateRangeMilliseconds * 1000;

}  // namespace vandrelle
