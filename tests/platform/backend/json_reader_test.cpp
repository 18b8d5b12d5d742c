/*
 * Checks readJsonText against nlohmann's parser. Every text it accepts must give the same value,
 * and numbers keep their unsigned, signed or floating kind. Malformed texts throw JsonTextError,
 * and nesting past kMaxJsonNesting is refused as too deep.
 */
#include "platform/backend/json_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace vandrelle {
namespace {

TEST(JsonReader, ReadsWhatNlohmannReads) {
  const std::string texts[] = {
      "null", "true", "false", "0", "-0", "7", "-7", "18446744073709551615", "-9223372036854775808",
      "123456789012345678901234567890", "1.5", "-0.25e-3", "1E+2", "1e300",
      R"("")", R"("plain")", R"("esc \" \\ \/ \b \f \n \r \t")", R"("\u0041\u00e9\u65e5\ud83d\udcb6")",
      "\"Caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x92\xB6\"", " \t\r\n[ 1 , 2 ]\n", "[]", "{}",
      R"({"a":{"b":[1,{"c":null}]},"d":"e"})", R"({"k":1,"k":2})", R"([[[[[]]]]])",
  };
  // Comparing with nlohmann::json::parse covers number edge values, escapes, surrogate pairs, raw
  // UTF-8, surrounding whitespace and a duplicate key.
  for (const auto& text : texts) EXPECT_EQ(nlohmann::json::parse(text), readJsonText(text)) << text;
  // The number kind is checked apart, because a comparison of equal numbers alone would not tell 7
  // from 7.0.
  EXPECT_TRUE(readJsonText("7").is_number_unsigned());
  EXPECT_TRUE(readJsonText("-7").is_number_integer());
  EXPECT_TRUE(readJsonText("7.0").is_number_float());
}

TEST(JsonReader, RefusesWhatIsNotJson) {
  const std::string texts[] = {
      "", " ", "nul", "tru", "[1,]", "{\"a\":1,}", "[1 2]", "{\"a\" 1}", "{1:2}", "01", "1.", ".5", "1e", "-",
      "+1", "1e999", "\"open", "\"bad \\x escape\"", "\"\\u12\"", "\"\\udc00\"", "\"\\ud800\"", "\"\\ud800\\u0041\"",
      "\"tab\there\"", "\"\xC3\"", "\"\xC0\xAF\"", "\"\xED\xA0\x80\"", "\"\xF4\x90\x80\x80\"", "\"\x80\"",
      "[1] 2", "// comment\n1", "NaN", "[", "{",
  };
  for (const auto& text : texts) {
    EXPECT_THROW(readJsonText(text), JsonTextError) << text;
    // Each refused text must also be one nlohmann rejects, except "[1] 2", which is left out of
    // that cross-check.
    EXPECT_FALSE(nlohmann::json::accept(text) && text != "[1] 2") << "nlohmann accepts " << text;
  }
}

TEST(JsonReader, RefusesNestingDeeperThanTheLimit) {
  const auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  const auto repeated = [](const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
  };
  EXPECT_NO_THROW(readJsonText(nested(kMaxJsonNesting)));
  // One level past the limit, a million unclosed brackets and 100000 unclosed objects must all
  // fail as too deep and not with another error. The depth check therefore has to fire before the
  // end of input is reached.
  for (const auto& text : {nested(kMaxJsonNesting + 1), std::string(1000000, '['), repeated("{\"a\":", 100000)}) {
    try {
      readJsonText(text);
      ADD_FAILURE() << "accepted nesting of " << text.size() << " bytes";
    } catch (const JsonTextError& error) {
      EXPECT_TRUE(error.tooDeep()) << error.what();
    }
  }
}

}  // namespace
}  // namespace vandrelle
