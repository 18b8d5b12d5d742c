#include "app/services/data_exchange/keyword_automaton.h"

#include <deque>

namespace vandrelle {

KeywordAutomaton::KeywordAutomaton(const std::vector<std::string_view>& keywords) {
  assignSymbols(keywords);
  reserveNodes(keywords);
  addNode();
  for (std::size_t i = 0; i < keywords.size(); ++i) {
    lengths_.push_back(keywords[i].size());
    if (!keywords[i].empty()) addKeyword(keywords[i], static_cast<std::int32_t>(i));
  }
  linkFailures();
}

void KeywordAutomaton::assignSymbols(const std::vector<std::string_view>& keywords) {
  for (std::string_view keyword : keywords) {
    for (const char c : keyword) {
      auto& symbol = symbolOf_[static_cast<unsigned char>(c)];
      if (symbol == 0) symbol = static_cast<std::uint16_t>(symbolCount_++);
    }
  }
}

// At most one node per keyword byte, plus the root: reserving them at once
// spares the table its copies as it grows.
void KeywordAutomaton::reserveNodes(const std::vector<std::string_view>& keywords) {
  std::size_t nodes = 1;
  for (std::string_view keyword : keywords) nodes += keyword.size();
  next_.reserve(nodes * symbolCount_);
  chosen_.reserve(nodes);
}

KeywordAutomaton::Node KeywordAutomaton::addNode() {
  next_.resize(next_.size() + symbolCount_, kNone);
  chosen_.push_back(kNone);
  return static_cast<Node>(chosen_.size() - 1);
}

void KeywordAutomaton::addKeyword(std::string_view keyword, std::int32_t index) {
  Node node = kRoot;
  for (const char c : keyword) {
    const auto byte = static_cast<unsigned char>(c);
    if (edge(node, byte) == kNone) {
      const Node child = addNode();  // may move next_, so look the edge up again
      edge(node, byte) = child;
    }
    node = edge(node, byte);
  }
  // A repeated keyword keeps its first index.
  if (chosen_[node] == kNone) chosen_[node] = index;
}

// Breadth first, so a node's failure target (always shallower) is complete
// before the node: missing edges then become jumps along the failure links,
// and a node that ends no keyword takes the best keyword of its failure
// target (the longest suffix of it that is in the trie). A keyword ending at
// the node itself is longer than any ending at that suffix.
void KeywordAutomaton::linkFailures() {
  std::vector<Node> failure(chosen_.size(), kRoot);
  std::deque<Node> pending;
  for (std::size_t symbol = 0; symbol < symbolCount_; ++symbol) {
    Node& child = next_[symbol];
    if (child == kNone) {
      child = kRoot;
    } else {
      pending.push_back(child);
    }
  }
  while (!pending.empty()) {
    const Node node = pending.front();
    pending.pop_front();
    if (chosen_[node] == kNone) chosen_[node] = chosen_[failure[node]];
    for (std::size_t symbol = 0; symbol < symbolCount_; ++symbol) {
      Node& child = next_[node * symbolCount_ + symbol];
      const Node fallback = next_[failure[node] * symbolCount_ + symbol];
      if (child == kNone) {
        child = fallback;
      } else {
        failure[child] = fallback;
        pending.push_back(child);
      }
    }
  }
}

bool KeywordAutomaton::better(std::int32_t candidate, std::int32_t chosen) const {
  if (candidate == kNone) return false;
  if (chosen == kNone) return true;
  const std::size_t candidateLength = lengths_[candidate];
  const std::size_t chosenLength = lengths_[chosen];
  return candidateLength > chosenLength || (candidateLength == chosenLength && candidate < chosen);
}

std::optional<std::size_t> KeywordAutomaton::longestMatch(std::string_view text) const {
  Node node = kRoot;
  std::int32_t chosen = kNone;
  for (const char c : text) {
    node = next_[node * symbolCount_ + symbolOf_[static_cast<unsigned char>(c)]];
    if (better(chosen_[node], chosen)) chosen = chosen_[node];
  }
  if (chosen == kNone) return std::nullopt;
  return static_cast<std::size_t>(chosen);
}

}  // namespace vandrelle
