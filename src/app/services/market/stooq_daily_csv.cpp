/*
 * Turns the text of a Stooq daily CSV into dated closes: the text is split into lines, the header
 * line is dropped, and each other line is split on commas, with the first column read as the date
 * and the fifth as the close.
 */
#include "app/services/market/stooq_daily_csv.h"

#include <charconv>
#include <optional>

#include "platform/clock/iso_date_time.h"
#include "platform/text/ascii.h"
#include "app/services/market/usable_figure.h"

namespace vandrelle {
namespace {

// Keeps empty pieces and always returns at least one: "a,,b" gives "a", "", "b", and an empty text
// gives one empty piece.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const auto at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

// A close: exactly one finite number above 0.
std::optional<double> parseClose(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole column must be consumed, so "12.5x" is rejected rather than read as 12.5.
  if (error != std::errc() || end != text.data() + text.size() || !isUsableFigure(value)) return std::nullopt;
  return value;
}

}  // namespace

std::vector<DailyClose> parseStooqCsvCloseSeries(std::string_view text) {
  const auto lines = split(text, '\n');
  std::vector<DailyClose> series;
  // Starting at 1 skips the first line whatever it holds.
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string_view line = trimAsciiSpace(lines[i]);
    if (line.empty()) continue;
    const auto columns = split(line, ',');
    if (columns.size() < 5) continue;
    const auto day = parseIsoDateTime(trimAsciiSpace(columns[0]));
    const auto close = parseClose(trimAsciiSpace(columns[4]));
    if (!day || !close) continue;
    series.push_back({std::chrono::floor<std::chrono::days>(*day), *close});
  }
  return series;
}

}  // namespace vandrelle
