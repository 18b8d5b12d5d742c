/*
 * Parses lenient ISO-8601 date-times by trying year widths of six, five and four digits, scanning
 * the rest with a small cursor class into plain fields, then rolling those fields into
 * microseconds since the epoch. Each reader consumes only what it matched and the whole text must
 * be used, so a year width that leaves text unread is rejected and the next shorter one tried.
 * Fields are not range-checked before rolling; only the resulting day count and microsecond total
 * are bounded.
 */
#include "app/services/data_exchange/lenient_iso_date_time.h"

#include <chrono>
#include <cstdint>

#include "app/services/data_exchange/date_range.h"
#include "platform/clock/civil_days.h"
#include "platform/text/ascii.h"

namespace vandrelle {
namespace {

using std::int64_t;

struct Fields {
  int64_t year = 0;
  int64_t month = 0;
  int64_t day = 0;
  int64_t hour = 0;
  int64_t minute = 0;
  int64_t second = 0;
  int64_t microsecond = 0;
  bool zoned = false;
  int64_t offsetMinutes = 0;
};

// Reads the text left to right; each step consumes what it matched.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  bool atEnd() const { return pos_ == text_.size(); }
  bool take(char c) {
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  bool takeOneOf(std::string_view choices, char& taken) {
    if (pos_ < text_.size() && choices.find(text_[pos_]) != std::string_view::npos) {
      taken = text_[pos_++];
      return true;
    }
    return false;
  }
  // Exactly `count` digits.
  bool digits(std::size_t count, int64_t& out) {
    // Checked against what remains, so a short tail fails before any read past the end.
    if (text_.size() - pos_ < count) return false;
    int64_t value = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const char c = text_[pos_ + i];
      if (!isAsciiDigit(c)) return false;
      value = value * 10 + (c - '0');
    }
    pos_ += count;
    out = value;
    return true;
  }
  // Two digits after an optional ":"; consumes nothing when they are missing.
  bool field(int64_t& out) {
    const std::size_t start = pos_;
    take(':');
    if (digits(2, out)) return true;
    // Rewinds so a lone ":" without digits after it is left for the caller to reject.
    pos_ = start;
    return false;
  }
  // A run of digits as microseconds: the first six count, the rest is cut.
  bool fraction(int64_t& out) {
    const std::size_t start = pos_;
    int64_t value = 0;
    for (; pos_ < text_.size() && isAsciiDigit(text_[pos_]); ++pos_) {
      if (pos_ - start < 6) value = value * 10 + (text_[pos_] - '0');
    }
    // Pads to six digits: ".5" reads 5 and is scaled to 500000 microseconds; "1234567" keeps
    // 123456.
    for (std::size_t n = pos_ - start; n < 6; ++n) value *= 10;
    out = value;
    return pos_ > start;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

bool readZone(Scanner& s, Fields& f) {
  // A zone may follow a space; a sign then gives the offset, so "-0530" yields -330 minutes.
  s.take(' ');
  char sign = 0;
  if (s.takeOneOf("Zz", sign)) {
    f.zoned = true;
    return true;
  }
  int64_t hours = 0, minutes = 0;
  if (!s.takeOneOf("+-", sign) || !s.digits(2, hours)) return false;
  s.field(minutes);
  f.zoned = true;
  f.offsetMinutes = (sign == '-' ? -1 : 1) * (hours * 60 + minutes);
  return true;
}

bool readTime(Scanner& s, Fields& f) {
  if (!s.digits(2, f.hour)) return false;
  // Seconds and a fraction are read only after a minute; an hour alone goes straight to the zone
  // or the end.
  if (s.field(f.minute) && s.field(f.second)) {
    char mark = 0;
    if (s.takeOneOf(".,", mark) && !s.fraction(f.microsecond)) return false;
  }
  return s.atEnd() || readZone(s, f);
}

// The text after the sign, with a year of exactly `yearDigits` digits.
bool readWithYearOf(std::string_view text, std::size_t yearDigits, Fields& f) {
  Scanner s(text);
  if (!s.digits(yearDigits, f.year)) return false;
  s.take('-');
  if (!s.digits(2, f.month)) return false;
  s.take('-');
  if (!s.digits(2, f.day)) return false;
  char separator = 0;
  if (s.takeOneOf("T ", separator) && !readTime(s, f)) return false;
  return s.atEnd();
}

// Rounds toward minus infinity: floorDiv(-1, 12) is -1 where -1 / 12 is 0.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

// The fields as microseconds from 1970-01-01T00:00, rolled over; nullopt
// beyond the range.
std::optional<int64_t> rolledMicroseconds(const Fields& f) {
  const int64_t months = f.month - 1;
  const int64_t year = f.year + floorDiv(months, 12);
  // Month 14 gives months 13, year + 1 and month 2; month 0 gives months -1, year - 1 and month
  // 12.
  const auto month = static_cast<unsigned>(months - floorDiv(months, 12) * 12 + 1);
  const int64_t days = daysFromCivil(year, month, 1) + f.day - 1;
  if (days > kDateRangeDays + 1 || days < -kDateRangeDays - 1) return std::nullopt;
  // Subtracting the offset turns a zoned time into UTC: 10:00+02:00 becomes 08:00.
  const int64_t minutes = (days * 24 + f.hour) * 60 + f.minute - f.offsetMinutes;
  const int64_t micros = (minutes * 60 + f.second) * 1'000'000 + f.microsecond;
  if (micros > kDateRangeMicroseconds || micros < -kDateRangeMicroseconds) return std::nullopt;
  return micros;
}

}  // namespace

std::optional<LocalDateTime> parseLenientIsoDateTime(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // The longest year that lets the rest read, as a greedy pattern would.
  for (std::size_t yearDigits = 6; yearDigits >= 4; --yearDigits) {
    Fields f;
    if (!readWithYearOf(text, yearDigits, f)) continue;
    if (negative) f.year = -f.year;
    const auto micros = rolledMicroseconds(f);
    // A reading that parses but lies beyond the range returns nullopt without trying a shorter
    // year.
    if (!micros) return std::nullopt;
    const std::chrono::microseconds sinceEpoch{*micros};
    if (f.zoned) return Clock::fromEpochMicroseconds(*micros);
    return LocalDateTime{sinceEpoch};
  }
  return std::nullopt;
}

}  // namespace vandrelle
