/*
 * Checks that SyncListsHash, which hashes one text after another, gives the same value as a fresh
 * PayloadHash over the current text, whatever text it hashed before. The texts are built around 64
 * KiB blocks. They change at a block's first byte, in a middle block, or at the last byte, or they
 * grow, shrink, are cut at a block's end or become empty, so any carry-over from the previous text
 * must not show.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/services/cloud/sync_lists_hash.h"

namespace vandrelle {
namespace {

constexpr std::size_t kBlock = 64 * 1024;

// A text of `size` bytes that differs from block to block.
std::string textOf(std::size_t size) {
  std::string text;
  // Rows carry rising numbers, so no two blocks hold the same bytes. The text is then cut to
  // exactly size bytes.
  for (std::size_t i = 0; text.size() < size; ++i) text += "{\"id\":\"t-" + std::to_string(i) + "\"},";
  text.resize(size);
  return text;
}

std::string changedAt(std::string text, std::size_t at) {
  // Always changes the byte: x becomes y and anything else becomes x.
  text[at] = text[at] == 'x' ? 'y' : 'x';
  return text;
}

std::uint32_t plainHash(const std::string& text, std::size_t length) {
  // The reference value is a new PayloadHash over only the first length bytes.
  return PayloadHash().add(std::string_view(text).substr(0, length)).value();
}

std::uint32_t hashedAfter(SyncListsHash& hash, const std::string& text) {
  return hash.hashOf(text).value();
}

struct Case {
  const char* name;
  std::string earlier;
  std::string next;
};

TEST(SyncListsHash, GivesThePlainHashWhateverTheTextBeforeIt) {
  const auto base = textOf(3 * kBlock + 1000);
  const Case cases[] = {
      {"the same text", base, base},
      {"a change in the first block", base, changedAt(base, 10)},
      {"a change in a middle block", base, changedAt(base, 2 * kBlock + 5)},
      {"a change in the last byte", base, changedAt(base, base.size() - 1)},
      {"a change on a block's first byte", base, changedAt(base, kBlock)},
      {"a shorter text", base, base.substr(0, 2 * kBlock + 7)},
      {"a text cut at a block's end", base, base.substr(0, 2 * kBlock)},
      {"a longer text", base, base + "more rows"},
      {"after a text cut at a block's end", base.substr(0, kBlock), base},
      {"an empty text", base, ""},
      {"after an empty text", "", base},
      {"a text shorter than a block", base, "{}"},
  };
  for (const auto& c : cases) {
    // A new hasher per case, so earlier is its only history when next is hashed.
    SyncListsHash hash;
    EXPECT_EQ(plainHash(c.earlier, c.earlier.size()), hashedAfter(hash, c.earlier)) << c.name;
    EXPECT_EQ(plainHash(c.next, c.next.size()), hashedAfter(hash, c.next)) << c.name;
  }
}

TEST(SyncListsHash, HashesOnlyTheGivenLengthAndFollowsEveryTextInTurn) {
  const auto base = textOf(5 * kBlock + 123);
  SyncListsHash hash;
  // One hasher follows five texts in turn, including base twice in a row at the end. Each text is
  // hashed first cut to three blocks and 9 bytes, then whole.
  for (const auto& text : {base, changedAt(base, 4 * kBlock), changedAt(base, 100), base, base}) {
    EXPECT_EQ(plainHash(text, 3 * kBlock + 9), hash.hashOf(std::string_view(text).substr(0, 3 * kBlock + 9)).value());
    EXPECT_EQ(plainHash(text, text.size()), hash.hashOf(text).value());
  }
}

}  // namespace
}  // namespace vandrelle
