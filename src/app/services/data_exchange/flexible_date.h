#pragma once

#include <optional>
#include <string_view>

#include "app/services/data_exchange/date_order.h"
#include "platform/clock/clock.h"

namespace vandrelle {

// A date cell as banks and brokers write it, as a local date-time:
// 1. an optionally signed integer of 10 characters is a count of seconds
//    since 1970-01-01T00:00:00Z, one of 13 or more characters a count of
//    milliseconds; the local wall time of that instant;
// 2. ISO-8601 text, leniently (parseLenientIsoDateTime);
// 3. else the first of these patterns that the whole text matches, at
//    midnight: d/M/y, M/d/y, y/M/d, y-M-d, d-M-y, M-d-y, d.M.y, y.M.d, y-M,
//    M/y, "MMM d, y", "d MMM y" (the patterns without a day give the 1st).
//    A number takes the run of digits present; MMM is Jan, Feb, ... Dec in
//    exactly that case; the date must exist (31/02/2024 gives none). A
//    two-digit year falls in the hundred years that end 20 years after the
//    current one (24 is 2024, 99 is 1999). With `order` month first, M/d/y
//    and M-d-y come before d/M/y and d-M-y (see DateOrderVote).
// nullopt for anything else, the empty text included.
//
// Throws std::out_of_range, naming the cell, for a count of milliseconds
// beyond 8.64e15 either side of 1970.
//
// Threads: any.
std::optional<LocalDateTime> parseFlexibleDate(std::string_view text, DateOrder order = DateOrder::dayFirst);

}  // namespace vandrelle
