/*
 * Lower-cases UTF-8 text, byte by byte when it is all ASCII and with ICU's root-locale case
 * mapping otherwise.
 */
#include "platform/text/lower_case.h"

#include <algorithm>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "platform/text/ascii.h"

namespace vandrelle {

std::string toLowerCase(std::string_view utf8) {
  // A single byte with its high bit set sends the whole text through ICU.
  const bool ascii = std::all_of(utf8.begin(), utf8.end(), [](char c) { return (c & 0x80) == 0; });
  if (ascii) {
    return asciiLowerCase(utf8);
  }
  std::string lowered;
  // With the root locale, the mapping stays the same whatever locale the process runs under.
  icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())))
      .toLower(icu::Locale::getRoot())
      .toUTF8String(lowered);
  return lowered;
}

}  // namespace vandrelle
