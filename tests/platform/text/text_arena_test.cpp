#include "platform/text/text_arena.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vandrelle {
namespace {

// Views handed out early still read their text after many more were kept,
// one longer than a block among them.
TEST(TextArena, KeptTextsStayReadableWhileTheArenaLives) {
  TextArena arena;
  std::vector<std::string> texts;
  std::vector<std::string_view> kept;
  for (int i = 0; i < 200'000; ++i) {
    texts.push_back(i == 1000 ? std::string(3 << 20, 'x') : "text " + std::to_string(i));
    kept.push_back(arena.keep(texts.back()));
  }
  kept.push_back(arena.keep(""));
  for (std::size_t i = 0; i < texts.size(); ++i) ASSERT_EQ(texts[i], kept[i]) << i;
  EXPECT_TRUE(kept.back().empty());
}

}  // namespace
}  // namespace vandrelle
