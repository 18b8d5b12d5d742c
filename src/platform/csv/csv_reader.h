#pragma once

#include <string>

#include "platform/csv/csv_table.h"

namespace vandrelle {

// The records of CSV text in the dialect the system reads, which is wider
// than the one it writes:
// - a leading byte-order mark is dropped;
// - a first line "sep=X" names the delimiter (of any length) and is skipped;
//   otherwise the delimiter is detected (detectCsvDelimiter, csv_delimiter.h);
// - records end at CR LF, CR or LF outside quotes, the last one needs none;
// - a field that begins with a double quote runs to a double quote followed
//   by the delimiter, a line break or the end of the text; inside it "" is
//   one quote and any other character, a lone quote included, stands for
//   itself; unterminated, it runs to the end of the text. A quote elsewhere is
//   an ordinary character;
// - a record whose fields are all empty is dropped;
// - values are the text as written: nothing is trimmed or converted.
// Malformed text never fails: it gives what these rules make of it.
//
// The table decodes in the text it is given, which becomes its buffer: hand
// over a text no longer needed (std::move) to spare a copy of the file. Texts
// of 4 GiB or more are refused with std::length_error, since the table's
// offsets are 32 bits.
//
// Threads: any.
CsvTable decodeCsv(std::string text);

}  // namespace vandrelle
