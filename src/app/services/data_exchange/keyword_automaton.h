#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vandrelle {

// Finds, in one pass over a text, the longest of a fixed list of keywords that
// occurs in it as a substring; of keywords of equal length, the one earliest
// in the list. An Aho-Corasick automaton over bytes: building it costs the
// total length of the keywords, a search the length of the text, however many
// keywords there are. Empty keywords never match.
//
// Threads: any; immutable after construction, so searches may run at once.
class KeywordAutomaton {
 public:
  explicit KeywordAutomaton(const std::vector<std::string_view>& keywords);

  // The index in the constructor's list of the chosen keyword, or nullopt when
  // none occurs in `text`.
  std::optional<std::size_t> longestMatch(std::string_view text) const;

 private:
  using Node = std::int32_t;
  static constexpr Node kRoot = 0;
  static constexpr std::int32_t kNone = -1;

  void assignSymbols(const std::vector<std::string_view>& keywords);
  void reserveNodes(const std::vector<std::string_view>& keywords);
  void addKeyword(std::string_view keyword, std::int32_t index);
  void linkFailures();
  Node addNode();
  Node& edge(Node node, unsigned char byte) { return next_[node * symbolCount_ + symbolOf_[byte]]; }
  bool better(std::int32_t candidate, std::int32_t chosen) const;

  // Bytes that occur in no keyword share symbol 0, which always leads back to
  // the root; the others have one symbol each, which keeps the table small.
  std::array<std::uint16_t, 256> symbolOf_{};
  std::size_t symbolCount_ = 1;
  std::vector<Node> next_;            // node * symbolCount_ + symbol -> node
  std::vector<std::int32_t> chosen_;  // node -> best keyword ending there, or kNone
  std::vector<std::size_t> lengths_;  // keyword index -> its length
};

}  // namespace vandrelle
