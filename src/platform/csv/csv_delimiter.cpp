/*
 * Finds a file's delimiter, either from a leading "sep=" line or by scoring each candidate over
 * the first lines of the text and keeping the highest score.
 */
#include "platform/csv/csv_delimiter.h"

#include <algorithm>
#include <array>

#include "platform/text/ascii.h"

namespace vandrelle {
namespace {

// The order settles ties, since detectCsvDelimiter changes its choice only on a strictly higher
// score.
constexpr std::array kCandidates{',', ';', '\t', '|'};
constexpr int kScoredLines = 10;

// The end of the line break at `at` (CR LF counts as one).
std::size_t afterLineBreak(std::string_view text, std::size_t at) {
  return at + (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1);
}

int score(std::string_view text, char candidate) {
  int total = 0;
  long previous = 0;  // count of the last line that had the candidate
  std::size_t start = 0;
  // Empty lines use up one of the ten lines but leave previous unchanged.
  for (int line = 0; line < kScoredLines && start <= text.size(); ++line) {
    const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
    const std::string_view content = text.substr(start, end - start);
    const long count = std::count(content.begin(), content.end(), candidate);
    if (count > 0) {
      // "a;b\nc;d" scores 1 for the first line and 1 + 2 for the second, 4 in all, against 0 for
      // the comma.
      total += static_cast<int>(count) + (count == previous ? 2 : 0);
      previous = count;
    }
    if (end == text.size()) break;
    start = afterLineBreak(text, end);
  }
  return total;
}

}  // namespace

AnnouncedDelimiter readSeparatorLine(std::string_view text) {
  constexpr std::string_view kPrefix = "sep=";
  if (!text.starts_with(kPrefix)) return {"", text};
  const std::size_t lineBreak = text.find_first_of("\r\n");
  if (lineBreak == std::string_view::npos) return {"", text};
  const std::string_view delimiter = trimAsciiSpace(text.substr(kPrefix.size(), lineBreak - kPrefix.size()));
  // A "sep=" followed only by spaces announces nothing.
  if (delimiter.empty()) return {"", text};
  return {std::string(delimiter), text.substr(afterLineBreak(text, lineBreak))};
}

char detectCsvDelimiter(std::string_view text) {
  char best = ',';
  int bestScore = 0;
  for (char candidate : kCandidates) {
    const int s = score(text, candidate);
    if (s > bestScore) {
      best = candidate;
      bestScore = s;
    }
  }
  return best;
}

}  // namespace vandrelle
