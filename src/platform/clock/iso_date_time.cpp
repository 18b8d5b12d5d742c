/*
 * Formats local times as ISO-8601 date and date-time text and parses such text back. Writers take
 * the calendar date from the day count and pad each field with appendPadded. The parser reads
 * fixed-width digit groups with readDigits, checks each field, and passes text with a zone to
 * localOfZoned, which turns the instant into process-local time through Clock.
 */
#include "platform/clock/iso_date_time.h"

#include <charconv>
#include <cstdio>

#include "platform/clock/civil_days.h"

namespace vandrelle {
namespace {

using namespace std::chrono;

// Appends `value` with at least `width` digits, a minus sign before them.
void appendPadded(std::string& out, long long value, int width) {
  // The sign comes before the padding, so -5 at width 4 is "-0005"; a value wider than the width,
  // such as the year 12345, is written whole.
  if (value < 0) out += '-';
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value < 0 ? -value : value).ptr;
  const auto length = static_cast<int>(end - digits);
  if (length < width) out.append(static_cast<std::size_t>(width - length), '0');
  out.append(digits, end);
}

// Through the civil date of the count of days, not std::chrono::year, which
// holds only ±32,767 and would write another year for one beyond.
void appendIsoDate(std::string& out, LocalDateTime value) {
  const CivilDate date = civilFromDays(floor<days>(value).time_since_epoch().count());
  appendPadded(out, date.year, 4);
  out += '-';
  appendPadded(out, date.month, 2);
  out += '-';
  appendPadded(out, date.day, 2);
}

// Reads exactly `width` digits at `pos`.
bool readDigits(std::string_view text, std::size_t& pos, int width, int& out) {
  // On failure pos is left unmoved.
  if (pos + width > text.size()) return false;
  int value = 0;
  for (int i = 0; i < width; ++i) {
    char c = text[pos + i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  pos += width;
  out = value;
  return true;
}

// The local wall time of a zoned text, through microseconds since the epoch
// (the clock's own nanoseconds hold only the years 1678 to 2262); nullopt
// when it falls outside the four-digit years the text form writes, so that
// every text read writes back to a text that reads the same.
std::optional<LocalDateTime> localOfZoned(LocalDateTime wall, int offsetMinutes) {
  // The wall time is taken as UTC and the offset removed: 10:00 at +02:00 is 08:00 UTC, and at
  // -08:00 it is 18:00 UTC.
  const auto instant = wall.time_since_epoch() - minutes{offsetMinutes};
  const LocalDateTime local = Clock::fromEpochMicroseconds(instant.count());
  const std::int64_t localYear = civilFromDays(floor<days>(local).time_since_epoch().count()).year;
  if (localYear < -9999 || localYear > 9999) return std::nullopt;
  return local;
}

}  // namespace

std::string toIsoDate(LocalDateTime value) {
  std::string text;
  appendIsoDate(text, value);
  return text;
}

std::string toMonthKey(LocalDateTime value) { return toIsoDate(value).substr(0, 7); }

void appendIsoString(std::string& out, LocalDateTime value) {
  // Flooring rather than truncating keeps the time of day non-negative for times before the epoch,
  // so no field below is negative.
  const auto day = floor<days>(value);
  const hh_mm_ss<microseconds> time{value - day};
  const auto micros = time.subseconds().count();
  appendIsoDate(out, value);
  out += 'T';
  appendPadded(out, time.hours().count(), 2);
  out += ':';
  appendPadded(out, time.minutes().count(), 2);
  out += ':';
  appendPadded(out, time.seconds().count(), 2);
  out += '.';
  // 123456 microseconds write ".123" then "456"; 123000 writes only ".123".
  appendPadded(out, micros / 1000, 3);
  if (micros % 1000 != 0) appendPadded(out, micros % 1000, 3);
}

std::string toIsoString(LocalDateTime value) {
  std::string text;
  // "yyyy-MM-ddTHH:mm:ss" with six fraction digits is 26 characters.
  text.reserve(26);
  appendIsoString(text, value);
  return text;
}

LocalDateTime localDate(int y, unsigned m, unsigned d) {
  return LocalDateTime{local_days{year{y} / month{m} / day{d}}.time_since_epoch()};
}

LocalDateTime localDateTime(int y, unsigned m, unsigned d, unsigned h, unsigned min, unsigned s,
                            unsigned ms) {
  return localDate(y, m, d) + hours{h} + minutes{min} + seconds{s} + milliseconds{ms};
}

std::optional<LocalDateTime> parseIsoDateTime(std::string_view text) {
  std::size_t pos = 0;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  bool negativeYear = false;
  // A sign allows negative years, and "+" is accepted and ignored; the year is always exactly four
  // digits.
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
    negativeYear = text[pos] == '-';
    ++pos;
  }
  if (!readDigits(text, pos, 4, y)) return std::nullopt;
  if (negativeYear) y = -y;
  // Compact "yyyyMMdd" is accepted as well as "yyyy-MM-dd".
  const bool dashed = pos < text.size() && text[pos] == '-';
  if (dashed) ++pos;
  if (!readDigits(text, pos, 2, mo)) return std::nullopt;
  if (dashed) {
    if (pos >= text.size() || text[pos] != '-') return std::nullopt;
    ++pos;
  }
  if (!readDigits(text, pos, 2, d)) return std::nullopt;
  const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  // Rejects impossible dates such as February 30 or month 13.
  if (!ymd.ok()) return std::nullopt;
  long long micros = 0;
  std::optional<int> offsetMinutes;
  if (pos < text.size()) {
    // Anything after the date must start a time, so a date alone cannot carry a zone.
    if (text[pos] != 'T' && text[pos] != 't' && text[pos] != ' ') return std::nullopt;
    ++pos;
    if (!readDigits(text, pos, 2, h)) return std::nullopt;
    // The colon after the hours is optional ("T1030"), but seconds are read only after a colon, so
    // "T103045" fails on its leftover digits.
    if (pos < text.size() && text[pos] == ':') ++pos;
    if (!readDigits(text, pos, 2, mi)) return std::nullopt;
    if (pos < text.size() && text[pos] == ':') {
      ++pos;
      if (!readDigits(text, pos, 2, s)) return std::nullopt;
      if (pos < text.size() && (text[pos] == '.' || text[pos] == ',')) {
        ++pos;
        int digits = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
          // Digits past the sixth are consumed and dropped, truncating: ".1234567" gives 123456
          // microseconds, and ".5" is scaled below to 500000.
          if (digits < 6) micros = micros * 10 + (text[pos] - '0');
          ++digits;
          ++pos;
        }
        if (digits == 0) return std::nullopt;
        for (int i = digits; i < 6; ++i) micros *= 10;
      }
    }
    // Rejects 24:00 and a leap second of 60.
    if (h > 23 || mi > 59 || s > 59) return std::nullopt;
    if (pos < text.size()) {
      if (text[pos] == 'Z' || text[pos] == 'z') {
        offsetMinutes = 0;
        ++pos;
      } else if (text[pos] == '+' || text[pos] == '-') {
        const int sign = text[pos] == '-' ? -1 : 1;
        ++pos;
        int oh = 0, om = 0;
        if (!readDigits(text, pos, 2, oh)) return std::nullopt;
        if (pos < text.size() && text[pos] == ':') ++pos;
        // Minutes are read only if text remains, so "+02" is 120 minutes and "+05:30" or "+0530"
        // is 330; the sign covers both parts.
        if (pos < text.size() && !readDigits(text, pos, 2, om)) return std::nullopt;
        offsetMinutes = sign * (oh * 60 + om);
      }
    }
    if (pos != text.size()) return std::nullopt;
  }
  LocalDateTime wall = LocalDateTime{local_days{ymd}.time_since_epoch()} + hours{h} + minutes{mi} +
                       seconds{s} + microseconds{micros};
  // Without a designator the text is already local wall time.
  if (!offsetMinutes) return wall;
  return localOfZoned(wall, *offsetMinutes);
}

}  // namespace vandrelle
