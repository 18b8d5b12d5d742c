/*
 * A table-driven check of invalidUtf8Offset. It must give nullopt for well-formed UTF-8, and
 * otherwise the offset where the first ill-formed sequence begins.
 */
#include "platform/text/utf8_validation.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vandrelle {
namespace {

struct Utf8Case {
  const char* label;
  std::string bytes;
  // This is the offset of the sequence's first byte, not of the byte that breaks it. For example,
  // "surrogate half" gives 1, since the x at 0 is fine and the sequence starting at 1 is rejected
  // as a whole. "truncated at the end" gives 8, right after the eight digits.
  std::optional<std::size_t> invalidAt;
};

const Utf8Case kCases[] = {
    {"empty", "", std::nullopt},
    {"ASCII longer than one word", "Date,Description,Amount\n2024-01-02,Coffee,3.5", std::nullopt},
    {"NUL is a character", std::string("a\0b", 3), std::nullopt},
    {"two-byte letter", "Caff\xC3\xA8", std::nullopt},
    {"three-byte euro sign", "\xE2\x82\xAC 5", std::nullopt},
    {"four-byte emoji", "ok \xF0\x9F\x98\x80", std::nullopt},
    {"highest code point", "\xF4\x8F\xBF\xBF", std::nullopt},
    {"UTF-8 byte-order mark", "\xEF\xBB\xBFx", std::nullopt},
    {"Windows-1252 e grave", "Caff\xE8", 4},
    {"lone continuation byte", "ab\x80", 2},
    {"overlong slash", "\xC0\xAF", 0},
    {"overlong three-byte form", "\xE0\x80\xAF", 0},
    {"surrogate half", "x\xED\xA0\x80", 1},
    {"beyond U+10FFFF", "\xF4\x90\x80\x80", 0},
    {"truncated at the end", "12345678\xE2\x82", 8},
    {"lead byte followed by ASCII", "\xC3(", 0},
    {"invalid after a long ASCII run", std::string(100, 'a') + "\xFF", 100},
};

TEST(Utf8Validation, FindsTheFirstInvalidByte) {
  // The label names the failing row.
  for (const auto& c : kCases) EXPECT_EQ(c.invalidAt, invalidUtf8Offset(c.bytes)) << c.label;
}

}  // namespace
}  // namespace vandrelle
