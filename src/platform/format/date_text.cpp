/*
 * Formats LocalDateTime values as US English text with ICU. formatDatePattern uses an ICU pattern
 * as given. formatDateSkeleton first asks a DateTimePatternGenerator for the US pattern that best
 * fits a skeleton. Both build a UTC SimpleDateFormat once per pattern per thread and cache it in a
 * thread_local map. format turns the date into milliseconds for the cached formatter.
 * shortMonthName reads ICU's short month names once per thread.
 */
#include "platform/format/date_text.h"

#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <chrono>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace vandrelle {
namespace {

icu::UnicodeString unicode(std::string_view text) {
  // Decodes the UTF-8 bytes into ICU's UTF-16 string.
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

void check(UErrorCode status, std::string_view what, std::string_view pattern) {
  if (U_FAILURE(status))
    throw std::runtime_error("ICU cannot " + std::string(what) + " \"" + std::string(pattern) +
                             "\": " + u_errorName(status));
}

std::unique_ptr<icu::SimpleDateFormat> makeFormat(const icu::UnicodeString& pattern, std::string_view source) {
  UErrorCode status = U_ZERO_ERROR;
  auto format = std::make_unique<icu::SimpleDateFormat>(pattern, icu::Locale::getUS(), status);
  check(status, "format dates with", source);
  // The wall time is handed over as if it were UTC, so that no zone rule
  // (a skipped or repeated hour) moves it.
  format->adoptTimeZone(icu::TimeZone::createTimeZone("Etc/UTC"));
  return format;
}

// ICU formatters are not safe to share between threads; one set per thread.
using FormatCache = std::map<std::string, std::unique_ptr<icu::SimpleDateFormat>, std::less<>>;

icu::SimpleDateFormat& patternFormat(std::string_view pattern) {
  thread_local FormatCache formats;
  if (auto found = formats.find(pattern); found != formats.end()) return *found->second;
  // makeFormat runs before emplace, so a pattern ICU rejects throws and nothing is cached for it.
  return *formats.emplace(std::string(pattern), makeFormat(unicode(pattern), pattern)).first->second;
}

icu::SimpleDateFormat& skeletonFormat(std::string_view skeleton) {
  thread_local FormatCache formats;
  if (auto found = formats.find(skeleton); found != formats.end()) return *found->second;
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::DateTimePatternGenerator> generator(
      icu::DateTimePatternGenerator::createInstance(icu::Locale::getUS(), status));
  check(status, "find date patterns for", skeleton);
  // For example, the skeleton "yMMMd" gives the US pattern "MMM d, y", so the fields are ordered
  // and punctuated as US readers expect.
  const icu::UnicodeString pattern = generator->getBestPattern(unicode(skeleton), status);
  check(status, "find a date pattern for the skeleton", skeleton);
  return *formats.emplace(std::string(skeleton), makeFormat(pattern, skeleton)).first->second;
}

std::string format(icu::SimpleDateFormat& formatter, LocalDateTime date) {
  const auto milliseconds =
      std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count();
  icu::UnicodeString text;
  formatter.format(static_cast<UDate>(milliseconds), text);
  std::string out;
  text.toUTF8String(out);
  return out;
}

}  // namespace

std::string formatDateSkeleton(LocalDateTime date, std::string_view skeleton) {
  return format(skeletonFormat(skeleton), date);
}

std::string formatDatePattern(LocalDateTime date, std::string_view pattern) {
  return format(patternFormat(pattern), date);
}

std::string shortMonthName(unsigned month) {
  if (month < 1 || month > 12) throw std::out_of_range("no month " + std::to_string(month));
  thread_local const std::vector<std::string> names = [] {
    UErrorCode status = U_ZERO_ERROR;
    icu::DateFormatSymbols symbols(icu::Locale::getUS(), status);
    check(status, "name months in", "en_US");
    int32_t count = 0;
    const icu::UnicodeString* months = symbols.getShortMonths(count);
    std::vector<std::string> out;
    // At most twelve names are taken; month 1 reads index 0, "Jan".
    for (int32_t i = 0; i < count && i < 12; ++i) {
      std::string name;
      months[i].toUTF8String(name);
      out.push_back(name);
    }
    return out;
  }();
  // at throws std::out_of_range if ICU gave fewer names than the month asks for.
  return names.at(month - 1);
}

}  // namespace vandrelle
