#pragma once

#include <optional>
#include <string_view>

#include "platform/clock/clock.h"

namespace vandrelle {

// ISO-8601 text as files from many programs write it, more leniently than the
// store's own reader (parseIsoDateTime): a year of four to six digits with an
// optional sign, the "-" between date fields optional (20240305), then
// optionally "T" or a space and a time: two-digit hour, minute and second,
// each colon optional, the later fields optional, a fraction after "." or ","
// (read to the microsecond). After a time, optionally a zone, "Z" or "z" or a
// sign with a two-digit hour and optional two-digit minute (colon optional),
// a space allowed before it. Fields out of range roll over into the next
// larger one (2020-01-42 is 2020-02-11, 24:00 the next midnight).
//
// Without a zone the text is a local wall time; with one it is an instant,
// given as the local wall time that shows it, the store's one date form.
// nullopt for other text and for dates beyond the importers' range
// (date_range.h).
//
// Threads: any.
std::optional<LocalDateTime> parseLenientIsoDateTime(std::string_view text);

}  // namespace vandrelle
