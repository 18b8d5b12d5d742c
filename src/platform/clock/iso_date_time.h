#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/clock/clock.h"

namespace vandrelle {

// "2024-03-31T00:00:00.000": local ISO-8601 text with milliseconds, and three
// more digits when the microseconds are not zero; no zone designator.
std::string toIsoString(LocalDateTime value);
// The same text appended to `out`, for writers of many dates.
void appendIsoString(std::string& out, LocalDateTime value);

// Reads ISO-8601 date or date-time text: "yyyy-MM-dd", "yyyy-MM-ddTHH:mm",
// seconds and up to six fraction digits optional, "T" or " " between date and
// time. A trailing "Z" or offset converts the instant to local time. Returns
// nullopt for anything else or for an impossible date.
std::optional<LocalDateTime> parseIsoDateTime(std::string_view text);

// "yyyy-MM-dd" and "yyyy-MM" of a local time.
std::string toIsoDate(LocalDateTime value);
std::string toMonthKey(LocalDateTime value);

// Midnight of a calendar date.
LocalDateTime localDate(int year, unsigned month, unsigned day);
LocalDateTime localDateTime(int year, unsigned month, unsigned day, unsigned hour, unsigned minute,
                            unsigned second = 0, unsigned millisecond = 0);

}  // namespace vandrelle
