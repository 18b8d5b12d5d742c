#include "platform/text/ascii.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace vandrelle {
namespace {

struct CaseCase {
  const char* text;
  const char* lower;
  const char* upper;
};

const CaseCase kCaseCases[] = {
    {"", "", ""},
    {"AbC-09_z", "abc-09_z", "ABC-09_Z"},
    {"link INTC", "link intc", "LINK INTC"},
    // Bytes of UTF-8 sequences are left alone: "Épargne" keeps its É.
    {"\xC3\x89pargne", "\xC3\x89pargne", "\xC3\x89PARGNE"},
    {"@[`{", "@[`{", "@[`{"},
};

TEST(AsciiText, ChangesTheCaseOfAsciiLettersOnly) {
  for (const auto& c : kCaseCases) {
    EXPECT_EQ(c.lower, asciiLowerCase(c.text)) << c.text;
    EXPECT_EQ(c.upper, asciiUpperCase(c.text)) << c.text;
  }
}

struct TrimCase {
  const char* text;
  const char* trimmed;
};

const TrimCase kTrimCases[] = {
    {"", ""},
    {" \t\n\v\f\r", ""},
    {"  brk b\t", "brk b"},
    // A no-break space (U+00A0 in UTF-8, or the byte A0 in Latin-1) is not ASCII white space.
    {"\xC2\xA0x\xA0", "\xC2\xA0x\xA0"},
    {"x", "x"},
};

TEST(AsciiText, TrimsAsciiWhiteSpaceAtBothEnds) {
  for (const auto& c : kTrimCases) EXPECT_EQ(c.trimmed, trimAsciiSpace(c.text)) << '"' << c.text << '"';
}

TEST(AsciiText, ClassifiesByAsciiRules) {
  for (char c = 'a'; c <= 'z'; ++c) EXPECT_TRUE(isAsciiLetter(c) && isAsciiLower(c)) << c;
  for (char c = 'A'; c <= 'Z'; ++c) EXPECT_TRUE(isAsciiLetter(c) && isAsciiUpper(c)) << c;
  for (char c : {'0', '_', '@', '[', ' ', '\xC3', '\xE9'}) EXPECT_FALSE(isAsciiLetter(c)) << int(c);
  for (char c : {'0', '5', '9'}) EXPECT_TRUE(isAsciiDigit(c)) << c;
  for (char c : {'/', ':', 'a'}) EXPECT_FALSE(isAsciiDigit(c)) << c;
}

// The C library changes case by the locale; in Turkish it leaves "i" and "I"
// as they are. These helpers must not follow it.
TEST(AsciiText, CaseFollowsAsciiUnderATurkishLocale) {
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, "tr_TR.UTF-8")) GTEST_SKIP() << "needs the tr_TR.UTF-8 locale (scripts/setup makes it)";
  const std::string upper = asciiUpperCase("link");
  const std::string lower = asciiLowerCase("INTC");
  std::setlocale(LC_ALL, previous.c_str());
  EXPECT_EQ("LINK", upper);
  EXPECT_EQ("intc", lower);
}

}  // namespace
}  // namespace vandrelle
