/*
 * Equality and hashing for net-worth filters, both ignoring the label; type lists compare as sets
 * with matching lengths, and the hash folds only distinct type names, so equal filters always hash
 * alike.
 */
#include "app/providers/net_worth_filter.h"

#include <algorithm>
#include <set>

namespace vandrelle {
namespace {

bool containsAll(const std::vector<std::string>& haystack, const std::vector<std::string>& needles) {
  return std::all_of(needles.begin(), needles.end(), [&](const std::string& needle) {
    return std::find(haystack.begin(), haystack.end(), needle) != haystack.end();
  });
}

// Absent and present never match; for example ["a","b"] and ["b","a"] are equal, while ["a","a"]
// and ["a","b"] fail the containment check both ways.
bool sameTypes(const std::optional<std::vector<std::string>>& a, const std::optional<std::vector<std::string>>& b) {
  if (!a || !b) return !a && !b;
  return a->size() == b->size() && containsAll(*b, *a) && containsAll(*a, *b);
}

}  // namespace

NetWorthFilter NetWorthFilter::all() { return NetWorthFilter({.label = "All"}); }

bool operator==(const NetWorthFilter& a, const NetWorthFilter& b) {
  return a.fields_.accountId == b.fields_.accountId && sameTypes(a.fields_.accountTypes, b.fields_.accountTypes);
}

}  // namespace vandrelle

std::size_t std::hash<vandrelle::NetWorthFilter>::operator()(const vandrelle::NetWorthFilter& filter) const {
  std::size_t value = std::hash<std::optional<std::string>>{}(filter.accountId());
  if (const auto& types = filter.accountTypes()) {
    // The std::set removes duplicates and fixes the order, so ["b","a","a"] and ["a","b"] each
    // fold in the same two hashes.
    for (const auto& type : std::set<std::string>(types->begin(), types->end())) value ^= std::hash<std::string>{}(type);
  }
  return value;
}
