#pragma once

#include <string>
#include <string_view>

namespace vandrelle {

// The delimiter a file announces on a first line "sep=X" (X trimmed, of any
// length; the line ends at CR LF, CR or LF), and `body`, the text after that
// line. No announcement (no such line, nothing after "sep=", or no line break
// at all) gives an empty delimiter and the whole text as body.
struct AnnouncedDelimiter {
  std::string delimiter;
  std::string_view body;
};
AnnouncedDelimiter readSeparatorLine(std::string_view text);

// The delimiter guessed from the raw lines of a text (quotes not considered):
// of ",", ";", tab and "|", the one that scores highest over the first ten
// lines, each non-empty line adding its count k of the candidate when k > 0,
// and 2 more when k equals the count of the previous line that had one. A tie
// keeps the earlier candidate; when none scores, ",".
//
// Threads: any.
char detectCsvDelimiter(std::string_view text);

}  // namespace vandrelle
