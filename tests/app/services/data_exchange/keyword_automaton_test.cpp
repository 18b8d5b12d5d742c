#include "app/services/data_exchange/keyword_automaton.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace vandrelle {
namespace {

constexpr std::optional<std::size_t> kNoMatch = std::nullopt;

struct MatchCase {
  std::vector<std::string_view> keywords;
  const char* text;
  std::optional<std::size_t> expected;
};

const MatchCase kMatchCases[] = {
    {{"he", "she", "his", "hers"}, "ushers", 3},
    {{"bc", "abcd"}, "xabcx", 0},       // a keyword inside an unfinished longer one
    {{"abcd", "bcd", "cd"}, "abcd", 0},
    {{"bcd", "abcd"}, "zabcd", 1},      // longer wins over earlier
    {{"cat", "dog"}, "dog cat", 0},     // equal length: earlier in the list, not in the text
    {{"dog", "cat"}, "dog cat", 0},
    {{"aab"}, "aaab", 0},               // resumes from the longest suffix seen
    {{"a b"}, "xa by", 0},
    {{"ab"}, "a-b", kNoMatch},          // a byte of no keyword starts afresh
    {{"", "a"}, "b", kNoMatch},         // an empty keyword never matches
    {{"", "a"}, "a", 1},
    {{"lidl", "lidl"}, "lidl", 0},      // a repeated keyword keeps its first place
    {{"é"}, "café", 0},
    {{}, "anything", kNoMatch},
    {{"coop"}, "", kNoMatch},
};

TEST(KeywordAutomaton, LongestMatchPicksTheLongestThenTheEarliestKeyword) {
  for (const auto& c : kMatchCases) {
    const KeywordAutomaton automaton(c.keywords);
    EXPECT_EQ(c.expected, automaton.longestMatch(c.text)) << c.text << " among " << c.keywords.size() << " keywords";
  }
}

// Every keyword tested against the text on its own.
std::optional<std::size_t> longestByScan(const std::vector<std::string>& keywords, const std::string& text) {
  std::optional<std::size_t> chosen;
  for (std::size_t i = 0; i < keywords.size(); ++i) {
    if (keywords[i].empty() || text.find(keywords[i]) == std::string::npos) continue;
    if (!chosen || keywords[i].size() > keywords[*chosen].size()) chosen = i;
  }
  return chosen;
}

std::string randomWord(std::mt19937& random, std::size_t longest) {
  std::uniform_int_distribution<std::size_t> lengthOf(0, longest);
  std::uniform_int_distribution<int> letterOf(0, 2);  // few letters: many overlaps and ties
  std::string word(lengthOf(random), 'a');
  for (char& c : word) c = static_cast<char>('a' + letterOf(random));
  return word;
}

TEST(KeywordAutomaton, AgreesWithTestingEachKeywordInTurn) {
  std::mt19937 random(7);
  std::vector<std::string> keywords;
  for (int i = 0; i < 300; ++i) keywords.push_back(randomWord(random, 6));
  const std::vector<std::string_view> views(keywords.begin(), keywords.end());
  const KeywordAutomaton automaton(views);
  for (int i = 0; i < 2000; ++i) {
    const std::string text = randomWord(random, 12);
    EXPECT_EQ(longestByScan(keywords, text), automaton.longestMatch(text)) << text;
  }
}

}  // namespace
}  // namespace vandrelle
