#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/csv/csv_table.h"

namespace vandrelle {

// How the importers read a header row and its cells.
//
// Threads: any.

// A header cell in the form aliases are written in: trimmed, lower-cased,
// each run of white space one space, then every "_" a space
// ("  Booking_Date " becomes "booking date").
std::string normalizeHeader(std::string_view cell);

// Every cell of a header row, normalised, in order.
std::vector<std::string> normalizeHeaders(CsvRecord header);

// Whether `header` (normalised) equals or contains one of `aliases`.
bool headerContainsAlias(std::string_view header, std::span<const std::string_view> aliases);

// The leftmost of `headers` (normalised) that equals or contains any of
// `aliases`; -1 when none does. The order of the aliases does not matter.
int findHeaderIndex(std::span<const std::string> headers, std::span<const std::string_view> aliases);

// The cell at `column`, trimmed (a view into the row's table); the empty text
// for -1 or a column past the end of the row.
std::string_view readCell(CsvRecord row, int column);

}  // namespace vandrelle
