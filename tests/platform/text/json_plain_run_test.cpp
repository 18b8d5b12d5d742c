/*
 * Compares endOfPlainJsonRun with endByteByByte, a reference that tests isPlainJsonByte one byte
 * at a time. The first test plants each stop byte at every position of a plain string and starts
 * from several offsets. The second feeds every plain byte at every length and checks that a run
 * ends at the text's end.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/text/json_plain_run.h"

namespace vandrelle {
namespace {

// Returns the index of the first non-plain byte at or after from, or text.size() when every byte
// from there on is plain.
std::size_t endByteByByte(std::string_view text, std::size_t from) {
  while (from < text.size() && isPlainJsonByte(static_cast<unsigned char>(text[from]))) ++from;
  return from;
}

TEST(JsonPlainRun, EndsAtTheFirstByteThatIsNotPlainWhereverItStands) {
  const std::string plain = "abcdefghijklmnopqrstuvwxyz0123456789 {}[]:,/~!";
  // Stop bytes are the quote, the backslash, control bytes including NUL, and bytes of 0x80 and
  // above.
  const char stops[] = {'"', '\\', '\n', '\x1f', '\0', '\x01', static_cast<char>(0xc3),
                        static_cast<char>(0x80), static_cast<char>(0xff)};
  for (const char stop : stops) {
    for (std::size_t at = 0; at < plain.size(); ++at) {
      auto text = plain;
      text[at] = stop;
      // Start offsets are the beginning, a point inside the string, the planted stop itself, and
      // the byte just after it.
      for (const std::size_t from : {std::size_t{0}, std::size_t{3}, at, at + 1}) {
        if (from > text.size()) continue;
        EXPECT_EQ(endByteByByte(text, from), endOfPlainJsonRun(text, from))
            << "byte " << static_cast<int>(static_cast<unsigned char>(stop)) << " at " << at << " from " << from;
      }
    }
  }
}

TEST(JsonPlainRun, TakesEveryPlainByteAndEndsAtTheTextsEnd) {
  std::string everyPlainByte;
  // The plain set this test expects is 0x20 through 0x7F, less the quote and the backslash.
  for (int byte = 0x20; byte < 0x80; ++byte)
    if (byte != '"' && byte != '\\') everyPlainByte += static_cast<char>(byte);
  for (std::size_t length = 0; length <= everyPlainByte.size(); ++length)
    EXPECT_EQ(length, endOfPlainJsonRun(std::string_view(everyPlainByte).substr(0, length), 0)) << length;
  // Starting at the end of the text gives the end back, with no byte read.
  EXPECT_EQ(5u, endOfPlainJsonRun("abcde", 5));
}

}  // namespace
}  // namespace vandrelle
